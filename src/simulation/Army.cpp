#include "simulation/Army.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/SceneObject.h"
#include "simulation/Undead_Sc.h"

namespace {
constexpr float kGrown = 1.4f;  // a new walker grows to this scale, then walks
}  // namespace

Undead_Sc* Army::at(size_t i) const {
    if (i >= size()) throw std::out_of_range("Army::at: no walker " + std::to_string(i));
    return (*this)[i];
}

void Army::Join(Undead_Sc& undead) {
    walkers_.push_back(&undead);
}

size_t Army::PlaceOf(const Undead_Sc& undead) const {
    if (ticking_ && !cursorLeft_ && cursor_ < walkers_.size() && walkers_[cursor_] == &undead)
        return cursor_;
    // From the newest: the walker just raised is the one asked for most.
    for (size_t k = size(); k-- > 0;) {
        size_t i = k < kept_ ? k : k + gap_;
        if (walkers_[i] == &undead) return i;
    }
    return kNowhere;
}

bool Army::Routing(const Undead_Sc* undead) const {
    return std::find(routing_.begin(), routing_.end(), undead) != routing_.end();
}

void Army::Pack(size_t i) {
    // Places before i are packed first: the packed state is always a prefix of the list.
    while (motion_.Size() < i) Pack(motion_.Size());
    Undead_Sc& u = *walkers_[i];
    SceneObject& o = u.object();
    motion_.Put(i, {o.localPosition, o.localScale, u.targetLocation, u.speed, &o});
}

void Army::Erase(size_t i) {
    if (i < motion_.Size()) {
        // A walker whose route runs has its object current already.
        if (!Routing(walkers_[i])) motion_.WriteBack(i);
        motion_.Erase(i);
    }
    walkers_.erase(walkers_.begin() + static_cast<long>(i));
    if (ticking_ && i < cursor_) {
        --cursor_;
        --kept_;
    }
}

void Army::Leave(Undead_Sc& undead) {
    size_t i = PlaceOf(undead);
    if (i == kNowhere) return;
    if (ticking_ && i == cursor_) {
        // The walker arriving: the tick closes its place up; its object is current.
        cursorLeft_ = true;
        ++gap_;
        return;
    }
    Erase(i);
}

void Army::Clear() {
    if (ticking_) {
        while (!empty()) Leave(*back());
        return;
    }
    WriteBack();
    walkers_.clear();
    motion_.Clear();
}

void Army::Reroute(Undead_Sc& undead, Route& route) {
    size_t i = PlaceOf(undead);
    const bool packed = i < motion_.Size();
    const bool arriving = ticking_ && i == cursor_;
    if (packed) motion_.WriteBack(i);
    routing_.push_back(&undead);
    route.NextStretch(undead);
    routing_.pop_back();
    if (!packed) return;
    if (arriving) {
        // The tick knows where the walker stands, and whether it left (the most common way).
        if (!cursorLeft_) Pack(cursor_);
        return;
    }
    i = PlaceOf(undead);
    if (i < motion_.Size()) Pack(i);
}

bool Army::Arrive(size_t i, Route& route) {
    cursor_ = i;
    cursorLeft_ = false;
    Undead_Sc& u = *walkers_[i];
    ++u.state;
    Reroute(u, route);
    return !cursorLeft_;
}

void Army::Tick(Route& route) {
    // The length is read again after every route step, which may take walkers out of the list
    // or add new ones at its end. The list is closed up as the tick goes, keeping its order:
    // walker i moves to place `kept`.
    static const float kArrival = Vec3::SquaredLimit(0.2f);  // nearer than 0.2: arrived
    ticking_ = true;
    if (!walkers_.empty()) objectsCurrent_ = false;
    size_t size = walkers_.size(), packed = motion_.Size();
    Undead_Sc** army = walkers_.data();
    auto reload = [&] {
        size = walkers_.size();
        packed = motion_.Size();
        army = walkers_.data();
    };
    const float arrival = kArrival;
    size_t kept = 0;
    for (size_t i = 0; i < size; ++i) {
        // Fours in which none grows or arrives move side by side, exactly as one by one.
        if (size_t run = motion_.MoveRun(i, kept, packed, kGrown, arrival)) {
            if (kept != i) std::copy(army + i, army + i + run, army + kept);
            i += run;
            kept += run;
            if (i == size) break;
        }
        if (i >= packed) {
            Pack(i);
            reload();
        }
        WalkerMotion m = motion_.Get(i);
        bool arrived;
        if (m.scale.x < kGrown) {
            m.scale = {m.scale.x + 0.1f, m.scale.y + 0.1f, m.scale.z + 0.1f};
            arrived = m.scale.x >= kGrown;
        } else {
            m.position = Vec3::MoveTowards(m.position, m.target, m.speed);
            arrived = Vec3::SquaredDistance(m.position, m.target) < arrival;
        }
        if (arrived) {
            motion_.Put(i, m);
            kept_ = kept;
            gap_ = i - kept;
            bool stays = Arrive(i, route);
            // The route may have taken out walkers before this one.
            i = cursor_;
            kept = kept_;
            reload();
            if (!stays) {
                // The next walker takes the place and waits, unmoved, until the next tick.
                if (++i == size) break;
                if (i >= packed) {
                    Pack(i);
                    reload();
                }
            }
            m = motion_.Get(i);
        }
        motion_.Put(kept, m);
        if (kept != i) army[kept] = army[i];
        ++kept;
    }
    walkers_.resize(kept);
    motion_.Truncate(kept);
    ticking_ = false;
    kept_ = kNowhere;
    gap_ = 0;
    cursorLeft_ = false;
}

void Army::WriteBack() const {
    if (objectsCurrent_) return;
    if (!ticking_ && routing_.empty()) {
        for (size_t i = 0; i < motion_.Size(); ++i) motion_.WriteBack(i);
        objectsCurrent_ = true;
        return;
    }
    // From within a route step: only the places that hold a walker's packed state now, and not
    // the walkers whose route runs (their objects are current). The tick goes on after it.
    for (size_t k = 0; k < size(); ++k) {
        size_t i = k < kept_ ? k : k + gap_;
        if (i < motion_.Size() && !Routing(walkers_[i])) motion_.WriteBack(i);
    }
}
