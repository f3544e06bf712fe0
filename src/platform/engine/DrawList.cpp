/*
 * Turns a scene into one flat list of screen-space draw items, plus the regions that taps are
 * tested against. A build lays out the area, places the camera, walks the world tree into world_
 * and keys_, copies the sorted result into the list, then walks the canvases found on the way and
 * appends their UI in paint order. The two walks pass position, scale and tap target down the
 * tree, with shift_ as the world walk's running state. Characters come from a rig file and go out
 * as one cached picture or as loose parts. HitTest and RectOf later read what the last build left.
 */
#include "platform/engine/DrawList.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CharacterRig.h"
#include "platform/engine/Effects.h"
#include "platform/engine/FontMetrics.h"
#include "platform/engine/Material.h"
#include "platform/engine/Modal.h"
#include "platform/engine/RigPose.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/engine/Widgets.h"

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kTwoPi = 6.28318530717958647692f;

// Channel by channel product with 255 as one. Adding 127 before the division rounds to nearest:
// 200 times 100 is 20000, and 20127 / 255 gives 78, where the exact value is 78.4.
Color32 Multiply(Color32 a, Color32 b) {
    auto m = [](unsigned char p, unsigned char q) {
        return static_cast<unsigned char>((p * q + 127) / 255);
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Any other word, the empty string included, means centred.
DrawItem::Align AlignOf(const std::string& align) {
    if (align == "left") return DrawItem::Align::Left;
    if (align == "right") return DrawItem::Align::Right;
    return DrawItem::Align::Center;
}

// The fraction of the current stride: taken in double, so the walk keeps its pace after
// months of uptime.
float StrideAt(double seconds, float period) {
    // The period must not be zero; callers test walkPeriod first. At 7.3 seconds and a period of
    // 0.5 this is 14.6 strides, so the result is 0.6.
    double strides = seconds / period;
    return static_cast<float>(strides - std::floor(strides));
}

// c moved toward target by the fraction t (0 to 1).
Color32 Toward(Color32 c, Color32 target, float t) {
    auto mix = [t](unsigned char a, unsigned char b) {
        // The bytes are promoted to int, so b - a may be negative: 200 toward 100 by 0.25 gives
        // 175. A t outside 0 to 1 could leave the range of a byte.
        return static_cast<unsigned char>(std::lround(a + (b - a) * t));
    };
    return {mix(c.r, target.r), mix(c.g, target.g), mix(c.b, target.b), mix(c.a, target.a)};
}

// Stable per object, so walkers do not stride in lockstep.
float PhaseOf(const SceneObject& o) {
    // The hash is of the address, so the phase lasts as long as the object stays where it is and
    // may differ from run to run.
    std::uint64_t h = std::hash<const void*>{}(&o);  // 64 bits on 32-bit targets too
    h ^= h >> 17;
    // Addresses of like objects differ in few bits, and a pointer hash may be the bare address.
    // The multiplication spreads those bits upward, and the top 24 are then reduced to a phase
    // from 0 to 0.999.
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<float>((h >> 40) % 1000) / 1000.0f;
}

// What RectBox::anchor says: move by half the parent's extra room (-1, 0 or 1 per axis)
// or grow by all of it.
struct Anchor {
    float moveX = 0, moveY = 0;
    bool stretchX = false, stretchY = false;
};

// Words are split at single spaces and unknown ones are ignored. On one axis the later word wins:
// "top bottom" moves down. "top stretch-x" gives moveY 1 and stretchX, leaving the other axis
// alone. Y points up here, hence 1 for the top.
Anchor AnchorOf(const std::string& words) {
    Anchor a;
    if (words.empty()) return a;
    size_t at = 0;
    while (at < words.size()) {
        size_t end = words.find(' ', at);
        if (end == std::string::npos) end = words.size();
        std::string_view w(words.data() + at, end - at);
        if (w == "top") a.moveY = 1;
        if (w == "bottom") a.moveY = -1;
        if (w == "left") a.moveX = -1;
        if (w == "right") a.moveX = 1;
        if (w == "stretch" || w == "stretch-x") a.stretchX = true;
        if (w == "stretch" || w == "stretch-y") a.stretchY = true;
        at = end + 1;
    }
    return a;
}

// Measures a UI text and, for a best-fit label, shrinks it into its box (item.w, item.h),
// not below the label's floor. unit: pixels per canvas unit of the label.
void FitText(const TextLabel& label, bool boxed, float unit, DrawItem& item) {
    // The extent is in font sizes, so it is multiplied by fontPixels to get pixels. The caller
    // must have set fontPixels, w and h beforehand.
    font_metrics::Extent e = font_metrics::Measure(label.text);
    float lineHeight = font_metrics::kLineHeight;
    // Keeps the size from before any shrinking, as fontPixels may change below.
    item.askedPixels = item.fontPixels;
    if (label.bestFit && boxed && e.width > 0 && item.fontPixels > 0) {
        // The tighter of width and height decides. A text 10 font sizes wide at 40 pixels needs
        // 400; in a box of 200 the fit is 0.5 and the font becomes 20, unless the floor is higher.
        // The guards keep both divisors above zero.
        float fit = std::min(item.w / (e.width * item.fontPixels),
                             item.h / (e.lines * lineHeight * item.fontPixels));
        if (fit < 1) item.fontPixels = std::max(item.fontPixels * fit, label.minFontSize * unit);
    }
    item.textWidth = e.width * item.fontPixels;
    item.textHeight = e.lines * lineHeight * item.fontPixels;
}

// False for an item wholly outside the window, turned any way.
bool OnScreen(const DrawItem& item, const View& v) {
    // Half the width plus half the height is at least half the diagonal, so the angle can be
    // ignored: a 30 by 40 item gets 35, where 25 would do. The test may keep an item just outside
    // but does not drop one that shows.
    float r = 0.5f * (std::fabs(item.w) + std::fabs(item.h));
    // World labels are added without a measured width, so a text is allowed 32 font sizes to
    // either side of its centre.
    if (item.kind == DrawItem::Kind::Text) r = std::max(r, item.fontPixels * 0.5f * 64);
    return !(item.x + r < 0 || item.x - r > v.width || item.y + r < 0 || item.y - r > v.height);
}

}  // namespace

// ---- Rig file ----

std::optional<RigLayout> RigLayout::Load(const std::string& file, std::string& error) {
    // Reads the slots twice: first to learn the names of the body parts, then to build the
    // entries, so that a slot may name a part listed after it in the file. On failure the error is
    // set and nothing is returned.
    std::ifstream in(file);
    if (!in) {
        error = "rig: cannot read " + file;
        return std::nullopt;
    }
    // With exceptions off, bad JSON comes back as a discarded value. A root that is not an object
    // fails the contains test, so both cases end in the same error.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("slots")) {
        error = "rig: " + file + " is not a rig file";
        return std::nullopt;
    }
    static const std::pair<const char*, Slot> kSlots[] = {
        {"body", Slot::Body},     {"armour", Slot::Armour}, {"ears", Slot::Ears},
        {"head", Slot::Head},     {"eyes", Slot::Eyes},     {"eyebrows", Slot::Eyebrows},
        {"mouth", Slot::Mouth},   {"hair", Slot::Hair},     {"beard", Slot::Beard},
        {"helmet", Slot::Helmet}, {"weapon", Slot::Weapon}, {"load", Slot::Load},
    };
    RigLayout rig;
    std::vector<std::string> partNames(12);
    for (const auto& s : j["slots"])
        if (s.value("slot", "") == "body") {
            int i = s.value("index", -1);
            if (i >= 0 && i < 12) partNames[i] = s.value("name", "");
        }
    auto partIndex = [&](const std::string& name) {
        // Gives -1 for an unknown name. The empty name is refused up front, since it would
        // otherwise match the first index without a name. Of two parts with the same name the
        // lower index wins.
        for (int i = 0; i < 12; ++i)
            if (!name.empty() && partNames[i] == name) return i;
        return -1;
    };
    for (const auto& s : j["slots"]) {
        Entry e;
        std::string slot = s.value("slot", "");
        bool known = false;
        for (const auto& [name, value] : kSlots)
            if (slot == name) {
                e.slot = value;
                known = true;
            }
        // Entries of an unknown slot are left out and loading goes on.
        if (!known) continue;
        e.index = s.value("index", 0);
        e.x = s.value("x", 0.0f);
        e.y = s.value("y", 0.0f);
        e.w = s.value("w", 0.0f);
        e.h = s.value("h", 0.0f);
        e.z = s.value("z", 0);
        if (e.slot == Slot::Body) {
            // The index addresses rig.parts and partNames, both used with 0 to 11, so a body entry
            // outside that range is dropped whole.
            if (e.index < 0 || e.index >= 12) continue;
            // A body entry moves with its own part; the other slots move with the part they name
            // in "follows".
            e.part = e.index;
            Part& p = rig.parts[e.index];
            p.pivotX = s["pivot"].value("x", e.x);
            p.pivotY = s["pivot"].value("y", e.y);
            p.parent = s["parent"].is_string() ? partIndex(s["parent"].get<std::string>()) : -1;
            // A parent needs a lower index than its child, which also rules out cycles. Part 3
            // naming part 5, or itself, becomes a root.
            if (p.parent >= e.index) p.parent = -1;  // parents must come first
        } else if (s.contains("follows") && s["follows"].is_string()) {
            e.part = partIndex(s["follows"].get<std::string>());
        }
        rig.entries.push_back(e);
    }
    // Entries of equal z keep the order of the file, which a plain sort would not promise.
    std::stable_sort(rig.entries.begin(), rig.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.z < b.z; });
    if (j.contains("walk")) {
        // A value missing from the file keeps its default: without "walk" the period stays as
        // RigLayout sets it, and a bob without "cycles" runs through twice per stride.
        const auto& w = j["walk"];
        rig.walkPeriod = w.value("period", rig.walkPeriod);
        if (w.contains("bob")) {
            rig.bobAmplitude = w["bob"].value("amplitude", 0.0f);
            rig.bobCycles = w["bob"].value("cycles", 2.0f);
        }
        if (w.contains("swing"))
            for (const auto& [name, sw] : w["swing"].items()) {
                int i = partIndex(name);
                // A swing for a name that is no body part is skipped.
                if (i < 0) continue;
                rig.parts[i].swingAmplitude = sw.value("amplitude", 0.0f);
                rig.parts[i].swingPhase = sw.value("phase", 0.0f);
            }
    }
    return rig;
}

// ---- Hit test ----

bool DrawList::RectOf(const SceneObject* o, float& x, float& y, float& w, float& h) const {
    // Looks for the region taps would hit first, and falls back on a drawn item for objects that
    // are shown but take no taps. A button comes before its children in uiRegions, so the first
    // match is its own box and not that of a child image that passes taps to it. The outputs are
    // untouched when the result is false.
    for (const HitRegion& r : uiRegions)
        if (r.target == o) return x = r.x, y = r.y, w = r.w, h = r.h, true;
    for (const HitRegion& r : worldRegions)
        if (r.target == o) return x = r.x, y = r.y, w = r.w, h = r.h, true;
    for (const DrawItem& i : items)
        if (i.object == o) return x = i.x, y = i.y, w = i.w, h = i.h, true;
    return false;
}

// The UI is searched from the last region back, as the last painted lies on top. The first one hit
// ends the search even if its target is null, so a plain image keeps taps from reaching the world
// behind it.
HitResult DrawList::HitTest(float px, float py) const {
    for (auto it = uiRegions.rbegin(); it != uiRegions.rend(); ++it)
        if (it->Contains(px, py)) return {it->target, true, it->action};
    // The world regions are not sorted, so they are all compared by the rule Build sorts with:
    // higher order first, then smaller z. At equal order, z 1 beats z 2.
    const HitRegion* best = nullptr;
    for (const HitRegion& r : worldRegions) {
        if (!r.Contains(px, py)) continue;
        // Regions are in scene order, so a tie goes to the later one, as drawing does.
        if (!best || r.order > best->order || (r.order == best->order && r.z <= best->z)) best = &r;
    }
    return {best ? best->target : nullptr, false, OverlayAction::None};
}

// The view is left as it was; Build fills it in afresh.
void DrawList::Clear() {
    items.clear();
    worldCount = 0;
    sceneCount = 0;
    uiRegions.clear();
    worldRegions.clear();
    audioSources.clear();
    characters = 0;
    pictures = 0;
}

// ---- Building ----

std::uint64_t DrawListBuilder::Id::Next() {
    // Counting starts at 1, so 0 is not given to a builder. Numbers rather than addresses tell
    // builders apart in a rig's memo, since a new builder may sit where a destroyed one was.
    // Relaxed order is enough because the value need only be unique.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The first active root that has a canvas decides. A canvas deeper in the tree is still drawn but
// does not shape the area.
const Canvas* AreaCanvas(const Scene& scene) {
    for (SceneObject* root : scene.Roots())
        if (root->ActiveInHierarchy())
            if (const Canvas* canvas = root->Get<Canvas>()) return canvas;
    return nullptr;
}

// Needs v.width and v.height set and positive. Worked case: a 2000 by 1000 window with maxAspect
// 0.75 gets an area of 750 by 1000 at x 625. Without insets and with the reference 1080 by 1920
// the scale is min(0.694, 0.521), and the room is 1440 by 1920, so there are 360 spare units of
// width.
void LayOutArea(const Canvas* canvas, SafeInsets safe, View& v) {
    v.areaX = v.areaY = 0;
    v.areaW = static_cast<float>(v.width);
    v.areaH = static_cast<float>(v.height);
    if (canvas) {
        float aspect = v.areaW / v.areaH;
        // A limit of zero or less is no limit. Too wide a window loses width and too tall a one
        // loses height.
        if (canvas->maxAspect > 0 && aspect > canvas->maxAspect)
            v.areaW = v.areaH * canvas->maxAspect;
        if (canvas->minAspect > 0 && aspect < canvas->minAspect)
            v.areaH = v.areaW / canvas->minAspect;
        // Rounded down so that the area starts on a whole pixel.
        v.areaX = std::floor((v.width - v.areaW) * 0.5f);
        v.areaY = std::floor((v.height - v.areaH) * 0.5f);
    }
    // The safe part of the area: insets that fall in the bars are already kept clear.
    float left = std::max(v.areaX, safe.left), top = std::max(v.areaY, safe.top);
    float right = std::min(v.areaX + v.areaW, v.width - safe.right);
    float bottom = std::min(v.areaY + v.areaH, v.height - safe.bottom);
    float refW = canvas && canvas->referenceWidth > 0 ? canvas->referenceWidth : 1080;
    float refH = canvas && canvas->referenceHeight > 0 ? canvas->referenceHeight : 1920;
    // At least one pixel, so that insets that swallow the area still leave a positive scale to
    // divide by below.
    float safeW = std::max(right - left, 1.0f), safeH = std::max(bottom - top, 1.0f);
    v.canvasScale = std::min(safeW / refW, safeH / refH);
    // The canvas is centred in the safe part, which is off the window's centre when the insets are
    // uneven.
    v.canvasX = (left + right) * 0.5f;
    v.canvasY = (top + bottom) * 0.5f;
    v.canvasWidth = refW;
    v.canvasHeight = refH;
    // The axis that set the scale gets its reference length back, apart from rounding; the other
    // gets that or more.
    v.canvasRoomW = safeW / v.canvasScale;
    v.canvasRoomH = safeH / v.canvasScale;
}

namespace {

// Runs the real layout on a throwaway View, so the readability checks cannot drift away from what
// Build draws.
float CanvasScaleOf(const Canvas* canvas, int width, int height, SafeInsets safe) {
    View v;
    v.width = std::max(width, 1);
    v.height = std::max(height, 1);
    LayOutArea(canvas, safe, v);
    return v.canvasScale;
}

}  // namespace

bool ColumnReadable(const Canvas* canvas, int width, int height, float pixelScale,
                    SafeInsets safe) {
    // A window exactly at the edge may come out a rounding below it.
    constexpr float kRounding = 1e-3f;  // CSS pixels
    // The scale is in device pixels per canvas unit; dividing by pixelScale gives CSS pixels. A
    // scale of 1 at a pixelScale of 2 makes a unit half a CSS pixel. The floor avoids a division
    // by zero.
    float css = CanvasScaleOf(canvas, width, height, safe) / std::max(pixelScale, 1e-3f);
    using M = ColumnMinimum;
    return M::kTapUnits * css + kRounding >= M::kTapPixels &&
           M::kTextUnits * css + kRounding >= M::kTextPixels;
}

// True if the column is too small to read and turning the window would enlarge it. With the
// default reference, 1920 by 1080 gives 0.5625 and the turned window gives 1, so the answer is
// yes; a square window gains nothing.
bool AskUpright(const Canvas* canvas, int width, int height, float pixelScale, SafeInsets safe) {
    if (ColumnReadable(canvas, width, height, pixelScale, safe)) return false;
    // Both sides leave the insets out, as they belong to the present orientation and say nothing
    // about the turned one.
    return CanvasScaleOf(canvas, height, width, {}) > CanvasScaleOf(canvas, width, height, {});
}

void DrawListBuilder::SetArea(const Scene& scene, SafeInsets safe, View& v) const {
    LayOutArea(AreaCanvas(scene), safe, v);
}

// The finished list points into the scene's components and into pictures_, so it is good until
// either changes; the next build may drop pictures. The order of the stages matters: both walks
// need the view, and the UI pass needs the canvases that the world walk collects.
void DrawListBuilder::Build(Scene& scene, int width, int height, DrawList& out, SafeInsets safe) {
    // Has to come before the first position is read below.
    scene.runtime().deferredTransforms.WriteAll();
    out.Clear();
    world_.clear();
    keys_.clear();
    // One time for the whole build, so that blends, pulses and walks agree within a frame.
    time_ = scene.runtime().clock.RealtimeSinceStartup();
    held_ = scene.Held();
    shift_ = {};
    // Pictures of looks not seen for two seconds go; the list of the frame before is
    // replaced now, so nothing points at them any more.
    if (++builds_ % 60 == 0 &&
        std::erase_if(pictures_, [&](const auto& p) { return builds_ - p.second.lastUsed > 120; }))
        ++generation_;  // rigs that remember a picture look it up again

    View& v = out.view;
    // A window of zero size, such as a minimised one, would otherwise divide by zero in the
    // layout.
    v.width = std::max(width, 1);
    v.height = std::max(height, 1);
    SetArea(scene, safe, v);
    float halfHeight = kDefaultOrthographicSize, aspect = 0;
    v.cameraX = v.cameraY = 0;
    // Without an object of this name the camera sits at the origin with the default half height.
    if (SceneObject* cam = scene.Find("Main Camera")) {
        Vec3 p = cam->WorldPosition();
        // The camera is blended at the same time_ as the objects in WalkWorld; otherwise a
        // followed object would jitter against it. The blended scale is thrown away.
        if (auto* blend = cam->Get<MotionBlend>(); blend && blend->enabled) {
            Vec3 scale;
            blend->Blend(p, cam->WorldScale(), time_, p, scale);
        }
        v.cameraX = p.x;
        v.cameraY = p.y;
        if (const Camera* c = cam->Get<Camera>(); c && c->orthographicSize > 0) {
            halfHeight = c->orthographicSize;
            aspect = std::max(c->aspect, 0.0f);
        }
    }
    // An area 1000 pixels tall with a half height of 5 shows 100 pixels per unit. If the camera
    // also asks for an aspect of 1 and the area is 750 wide, the width allows 75, so the view
    // zooms out until the full 10 units fit across.
    v.pixelsPerUnit = v.areaH / (2 * halfHeight);
    if (aspect > 0)
        v.pixelsPerUnit = std::min(v.pixelsPerUnit, v.areaW / (2 * halfHeight * aspect));

    canvases_.clear();
    for (SceneObject* root : scene.Roots()) WalkWorld(*root, out);

    // Sort the world: sorting order, then far (large z) to near, then as met.
    orderIndex_.resize(world_.size());
    // Sorting indices leaves world_ and keys_ in step, as entry i of one belongs to entry i of the
    // other.
    for (std::uint32_t i = 0; i < orderIndex_.size(); ++i) orderIndex_[i] = i;
    std::sort(orderIndex_.begin(), orderIndex_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const SortKey& p = keys_[a];
        const SortKey& q = keys_[b];
        if (p.order != q.order) return p.order < q.order;
        if (p.z != q.z) return p.z > q.z;
        // seq differs for every entry, so no two compare equal and the result is the same each
        // frame although std::sort is not stable. Without it, overlapping sprites of equal depth
        // could flicker.
        return p.seq < q.seq;
    });
    out.items.reserve(world_.size() + 64);
    for (std::uint32_t i : orderIndex_) out.items.push_back(world_[i]);
    // Marks the end of the world items; the UI follows from this index up to sceneCount.
    out.worldCount = out.items.size();

    // Each canvas fits its reference resolution whole into the safe part of the area and
    // gives its children the extra room. View keeps the figures of the first one.
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas* canvas = canvases_[i]->Get<Canvas>();
        // WalkUi reads its scale and centre from the view, so a canvas with another reference size
        // changes the view for its own walk and the copy puts it back.
        View keep = v;
        if (canvas->referenceWidth > 0 && canvas->referenceHeight > 0 &&
            (canvas->referenceWidth != v.canvasWidth ||
             canvas->referenceHeight != v.canvasHeight)) {
            // Room times scale recovers the safe size in pixels, whatever canvas the figures were
            // made for.
            float safeW = v.canvasRoomW * v.canvasScale, safeH = v.canvasRoomH * v.canvasScale;
            v.canvasWidth = canvas->referenceWidth;
            v.canvasHeight = canvas->referenceHeight;
            v.canvasScale = std::min(safeW / v.canvasWidth, safeH / v.canvasHeight);
            v.canvasRoomW = safeW / v.canvasScale;
            v.canvasRoomH = safeH / v.canvasScale;
        }
        // The children start from the centre at scale 1 and no turn: the canvas object's own
        // transform plays no part.
        float extraW = v.canvasRoomW - v.canvasWidth, extraH = v.canvasRoomH - v.canvasHeight;
        for (SceneObject* child : canvases_[i]->Children())
            WalkUi(*child, 0, 0, 1, 1, 0, extraW, extraH, nullptr, out);
        if (i > 0) v = keep;
    }
    out.sceneCount = out.items.size();
}

// Keys and items must be pushed together, since an index into one is used on the other. The
// culling comes first so that a hidden item costs neither.
void DrawListBuilder::AddWorld(const DrawItem& item, int order, float z, DrawList& out) {
    if (!OnScreen(item, out.view)) return;
    keys_.push_back({order, z, static_cast<std::uint32_t>(world_.size())});
    world_.push_back(item);
}

// Visits a parent before its children, so at equal order and depth the children are drawn over it.
// An inactive object hides its whole subtree, sounds and hit regions included.
void DrawListBuilder::WalkWorld(SceneObject& o, DrawList& out) {
    if (!o.ActiveInHierarchy()) return;
    const View& v = out.view;

    const SpriteRenderer* spriteRenderer = nullptr;
    const TextLabel* label = nullptr;
    const CharacterRig* rig = nullptr;
    const Animator* animator = nullptr;
    const Collider* collider = nullptr;
    const Material* material = nullptr;
    const ParticleEffect* particles = nullptr;
    const FloatingText* floating = nullptr;
    const Pulse* pulse = nullptr;
    MotionBlend* blend = nullptr;
    // One pass picks the components. For sprite, rig, collider and label the first enabled one
    // counts; for blend, particles, floating text and pulse the last enabled one does. The first
    // material and animator are taken whether enabled or not.
    for (const auto& c : o.Components()) {
        Component* p = c.get();
        if (auto* ma = p->As<Material>()) {
            if (!material) material = ma;
        } else if (auto* sr = p->As<SpriteRenderer>()) {
            if (!spriteRenderer && sr->enabled) spriteRenderer = sr;
        } else if (auto* cr = p->As<CharacterRig>()) {
            if (!rig && cr->enabled) rig = cr;
        } else if (auto* an = p->As<Animator>()) {
            if (!animator) animator = an;
        } else if (auto* au = p->As<AudioSource>()) {
            out.audioSources.push_back(au);
        } else if (auto* co = p->As<Collider>()) {
            if (!collider && co->enabled) collider = co;
        } else if (auto* tl = p->As<TextLabel>()) {
            if (!label && tl->enabled) label = tl;
        } else if (auto* mb = p->As<MotionBlend>()) {
            if (mb->enabled) blend = mb;
        } else if (auto* pe = p->As<ParticleEffect>()) {
            if (pe->enabled) particles = pe;
        } else if (auto* ft = p->As<FloatingText>()) {
            if (ft->enabled) floating = ft;
        } else if (auto* pu = p->As<Pulse>()) {
            if (pu->enabled) pulse = pu;
        } else if (p->Is<Canvas>()) {
            // Nothing else of this object is drawn here. Leaving now is fine for shift_, which has
            // not been changed yet.
            canvases_.push_back(&o);
            return;  // its tree is the UI, drawn after the world
        }
    }

    // Saved so that the blend of this object does not reach its siblings; it is put back after the
    // children.
    Vec3 keepShift = shift_;
    Vec3 pos = o.WorldPosition();
    Vec3 scale = o.WorldScale();
    if (blend) {
        Vec3 drawn;
        blend->Blend(pos, scale, time_, drawn, scale);
        // Replaces the shift inherited from the parent instead of adding to it, because drawn is
        // already a world position. An object without a blend keeps the inherited one.
        shift_ = drawn - pos;  // the subtree goes with it
    }
    pos = pos + shift_;
    Vec3 tapScale = scale;  // a pulse swells the drawing, not what taps hit
    float bump = pulse ? pulse->Strength(time_) : 0;
    // A swell of 0.2 at strength 0.5 draws at 1.1 times the size. Children read their own world
    // scale, so a pulse here stays with this object, unlike in WalkUi.
    scale = scale * (1 + (pulse ? pulse->swell : 0) * bump);
    auto flash = [&](Color32 c) { return bump > 0 ? Toward(c, pulse->flash, bump) : c; };

    if (spriteRenderer || label || rig || collider) {
        float sx, sy;
        v.WorldToScreen(pos.x, pos.y, sx, sy);
        if (spriteRenderer && !spriteRenderer->sprite.IsNone()) {
            Rotation r = o.WorldRotation();
            bool mirrored = r.Mirrored();
            DrawItem item;
            item.kind = DrawItem::Kind::Sprite;
            item.sprite = &spriteRenderer->sprite.Path();
            item.tint = flash(spriteRenderer->color);
            item.x = sx;
            item.y = sy;
            item.w = spriteRenderer->width * std::fabs(scale.x) * v.pixelsPerUnit;
            item.h = spriteRenderer->height * std::fabs(scale.y) * v.pixelsPerUnit;
            // Two mirrorings cancel out: a half turn together with a negative x scale shows the
            // sprite unflipped.
            item.flipX = mirrored != (scale.x < 0);
            item.angle = mirrored ? r.z : -r.z;
            item.object = &o;
            AddWorld(item, spriteRenderer->sortingOrder, pos.z, out);
            // Added after the sprite with the same order and depth, so the rings lie over it.
            if (material) AddRipples(o, *material, spriteRenderer->sortingOrder, pos.z, out);
        }
        if (label && !label->text.empty()) {
            DrawItem item;
            item.kind = DrawItem::Kind::Text;
            item.text = &label->text;
            item.tint = flash(label->color);
            item.align = AlignOf(label->align);
            item.x = sx;
            item.y = sy;
            item.fontPixels = label->fontSize * std::fabs(scale.y) * v.pixelsPerUnit;
            item.h = item.fontPixels * 1.2f;
            item.object = &o;
            AddWorld(item, kWorldTextSortingOrder, pos.z, out);
        }
        // No rig layout set means characters are not drawn, though their colliders still take
        // taps.
        if (rig && rig_) {
            bool walking = animator && animator->enabled && animator->GetBool("Walk");
            ExpandRig(o, *rig, walking, pos, scale, out);
        }
        if (collider) {
            HitRegion region;
            region.x = sx;
            region.y = sy;
            region.w = collider->width * std::fabs(tapScale.x) * v.pixelsPerUnit;
            region.h = collider->height * std::fabs(tapScale.y) * v.pixelsPerUnit;
            // Taps rank by the same order as the sprite. Without a sprite it is 0, which is also
            // the order ExpandRig gives its items.
            region.order = spriteRenderer ? spriteRenderer->sortingOrder : 0;
            region.z = pos.z;
            region.target = &o;
            out.worldRegions.push_back(region);
        }
    }
    // Outside the block above, as an object may have effects without any sprite, label, rig or
    // collider.
    if (particles) AddParticles(o, *particles, pos, out);
    if (floating) AddFloatingTexts(o, *floating, pos, out);
    for (SceneObject* child : o.Children()) WalkWorld(*child, out);
    shift_ = keepShift;
}

// Draws a character in one of two ways: small ones as a single shared picture in one of kWalkPoses
// poses, larger ones part by part at their exact pose. Both go through place, so position, turn
// and depth are the same either way.
void DrawListBuilder::ExpandRig(const SceneObject& o, const CharacterRig& rig, bool walking,
                                Vec3 pos, Vec3 scale, DrawList& out) {
    const RigLayout& layout = *rig_;
    const View& v = out.view;
    // Zero or less counts as not set.
    float grow = rig.drawScale > 0 ? rig.drawScale : 1;
    scale.x *= grow;
    scale.y *= grow;
    Rotation r = o.WorldRotation();
    bool mirrored = r.Mirrored();
    bool flip = mirrored != (scale.x < 0);

    // Whole character first on the screen, to cull it with one test: 2.5 units tall.
    float ox, oy;
    v.WorldToScreen(pos.x, pos.y, ox, oy);
    // The position is that of the feet and the figure rises from there, so the margin below the
    // window is doubled. At 100 pixels per unit the reach is 300, and a character is dropped once
    // its feet are more than 600 pixels under the lower edge.
    float reach = 3.0f * std::max(std::fabs(scale.x), std::fabs(scale.y)) * v.pixelsPerUnit;
    if (ox + reach < 0 || ox - reach > v.width || oy + reach < 0 || oy - reach * 2 > v.height)
        return;
    ++out.characters;

    // unitX loses its sign because flip carries the mirroring; unitY keeps its own.
    float unitX = std::fabs(scale.x) * v.pixelsPerUnit, unitY = scale.y * v.pixelsPerUnit;
    // The object's plane turn as the screen shows it (clockwise): a half turn about the
    // vertical axis mirrors it, and so reverses it.
    float turn = mirrored ? r.z : -r.z;
    float ct = std::cos(turn * kDegToRad), st = std::sin(turn * kDegToRad);
    float stride =
        walking && layout.walkPeriod > 0 ? StrideAt(time_, layout.walkPeriod) + PhaseOf(o) : 0;
    if (walking && layout.walkPeriod > 0) {
        // The bob runs along the character's own upright axis. Unturned, a bob of 0.05 at 200
        // pixels per unit lifts it by 10 pixels, which is a smaller y on the screen.
        float bob = layout.bobAmplitude * std::sin(kTwoPi * layout.bobCycles * stride);
        ox += st * bob * unitY;
        oy -= ct * bob * unitY;
    }
    std::uint32_t seq = static_cast<std::uint32_t>(world_.size());
    // dx and dy are offsets in pixels from the feet, y down. They are turned about the feet, and
    // the item turns by the same angle, so the figure stays rigid. This bypasses AddWorld, the
    // character having been culled as a whole, so it must push the key and the item itself.
    auto place = [&](DrawItem item, float dx, float dy) {
        item.x = ox + ct * dx - st * dy;
        item.y = oy + st * dx + ct * dy;
        item.angle += turn;
        item.object = &o;
        // All slots share the character's place in the world order; seq keeps rig order.
        keys_.push_back({0, pos.z, seq++});
        world_.push_back(item);
    };

    if (compose_ && unitX <= kMaxComposedUnit && std::fabs(unitY) <= kMaxComposedUnit) {
        // -1 stands for standing still.
        int pose = -1;
        // The phase can take stride past 1, so the fraction is taken again: 0.7 + 0.6 is 1.3, and
        // with 16 poses 0.3 falls in pose 4. The remainder catches a product that rounds up to
        // kWalkPoses itself.
        if (walking && layout.walkPeriod > 0)
            pose = static_cast<int>(std::floor((stride - std::floor(stride)) * kWalkPoses)) %
                   kWalkPoses;
        // Must stay a reference: the item keeps a pointer to the picture, so entries of pictures_
        // may not move when later characters add theirs.
        const CachedPicture& cached = Picture(rig, flip, pose, unitX, unitY);
        const CharacterPicture& picture = cached.picture;
        float footX = cached.originX, footY = cached.originY;
        DrawItem item;
        item.kind = DrawItem::Kind::Picture;
        item.picture = &picture;
        item.w = static_cast<float>(picture.width);
        item.h = static_cast<float>(picture.height);
        // From the feet to the middle of the picture: 80 pixels wide with the feet at 30 gives an
        // offset of 10.
        place(item, picture.width * 0.5f - footX, picture.height * 0.5f - footY);
        ++out.pictures;
        return;
    }

    RigPoses poses;
    if (walking && layout.walkPeriod > 0) poses = PoseAt(layout, stride);
    parts_.clear();
    LayOutSlots(layout, rig, walking && layout.walkPeriod > 0 ? &poses : nullptr, flip, unitX,
                unitY, parts_);
    for (const DrawItem& part : parts_) place(part, part.x, part.y);
}

namespace {

// Pixels per rig unit, on a scale of 64 steps per doubling: a camera zoom makes a new
// picture every 1.1 %, which the eye does not see, rather than one every frame.
float QuantiseUnit(float unit) {
    // 100 becomes about 99.78: its log2 times 64 is 425.2, rounded to 425. The floor keeps log2
    // defined for zero, and the sign is put back afterwards.
    float sign = unit < 0 ? -1.0f : 1.0f;
    float a = std::max(std::fabs(unit), 1e-3f);
    return sign * std::exp2(std::round(std::log2(a) * 64) / 64);
}

}  // namespace

// Looks in two places. The rig's memo answers without hashing if nothing has changed since its
// last call; otherwise a key of look, pose, flip and size is looked up in pictures_, where
// characters that look alike share an entry. A picture is laid out just once, when its key is new.
DrawListBuilder::CachedPicture& DrawListBuilder::Picture(const CharacterRig& rig, bool flip,
                                                         int pose, float unitX, float unitY) {
    CharacterRig::PictureMemo& memo = rig.pictureMemo;
    bool mine = memo.builder == id_.value && memo.look == rig.LookVersion();
    // The generation must be tested before memo.picture is used: it moves on when Build removes
    // pictures, after which the pointer may dangle.
    if (mine && memo.generation == generation_ && memo.pose == pose && memo.flip == flip &&
        memo.unitX == unitX && memo.unitY == unitY) {
        auto& same = *static_cast<CachedPicture*>(memo.picture);
        same.lastUsed = builds_;
        return same;
    }
    const RigLayout& layout = *rig_;
    // If only the pose or size has changed, the look key can be reused. It has to be read before
    // the memo is overwritten on the next line.
    std::uint64_t lookKey = mine ? memo.lookKey : LookKey(layout, rig);
    // Stores the units as passed in, before quantising, since the next call compares them with
    // unquantised values.
    memo = {id_.value, generation_, rig.LookVersion(), lookKey, pose, flip, unitX, unitY, nullptr};
    unitX = QuantiseUnit(unitX);
    unitY = QuantiseUnit(unitY);
    // Adding 1 maps standing to 0, and the lowest bit holds the flip: pose 3 flipped gives 4 * 2 +
    // 1 = 9.
    std::uint64_t key = MixKey(lookKey, static_cast<std::uint64_t>(pose + 1) << 1 | (flip ? 1 : 0));
    key = MixKey(key, std::bit_cast<std::uint32_t>(unitX));
    key = MixKey(key, std::bit_cast<std::uint32_t>(unitY));

    auto [it, added] = pictures_.try_emplace(key);
    CachedPicture& cached = it->second;
    // Renews the stamp that Build checks when it drops unused pictures.
    cached.lastUsed = builds_;
    memo.picture = &cached;
    if (!added) return cached;

    RigPoses poses;
    // The middle of the pose's share of the stride, so the error is at most half a step to either
    // side: pose 4 of 16 is taken at 0.28.
    if (pose >= 0) poses = PoseAt(layout, (pose + 0.5f) / kWalkPoses);
    std::vector<DrawItem>& parts = cached.picture.parts;
    LayOutSlots(layout, rig, pose >= 0 ? &poses : nullptr, flip, unitX, unitY, parts);
    // The picture holds every part whole, turned as it is, with a pixel to spare.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Grows the bounds by the upright box around each turned part: 40 by 10 at 90 degrees reaches
    // 5 sideways and 20 up and down. The bounds start at zero, so the feet are inside too.
    for (const DrawItem& p : parts) {
        float a = p.angle * kDegToRad;
        float hx = 0.5f * (std::fabs(std::cos(a)) * p.w + std::fabs(std::sin(a)) * p.h);
        float hy = 0.5f * (std::fabs(std::sin(a)) * p.w + std::fabs(std::cos(a)) * p.h);
        minX = std::min(minX, p.x - hx);
        maxX = std::max(maxX, p.x + hx);
        minY = std::min(minY, p.y - hy);
        maxY = std::max(maxY, p.y + hy);
    }
    // Whole pixels, with the spare one on the near side: minX -12.3 gives an origin of 13 and puts
    // the leftmost edge at 0.7. With maxX 20.4 the width below is 34 + 1 = 35.
    float originX = cached.originX = std::floor(-minX) + 1;
    float originY = cached.originY = std::floor(-minY) + 1;
    // Moves the parts from feet-based to picture coordinates; originX and originY remember where
    // the feet went.
    for (DrawItem& p : parts) {
        p.x += originX;
        p.y += originY;
    }
    cached.picture.key = key;
    cached.picture.width = static_cast<int>(std::ceil(originX + maxX)) + 1;
    cached.picture.height = static_cast<int>(std::ceil(originY + maxY)) + 1;
    return cached;
}

void DrawListBuilder::AddRipples(const SceneObject& o, const Material& material, int order, float z,
                                 DrawList& out) {
    float amplitude = material.GetFloat("_EffectAmplitude");
    float radius = material.GetFloat("_EffectRadius");  // world units
    // Written as negated comparisons so that a NaN leaves here as well.
    if (!(amplitude > 0) || !(radius > 0)) return;
    Material::Vector4 at = material.GetVector("_EffectPosition");
    const View& v = out.view;
    DrawItem ring;
    ring.kind = DrawItem::Kind::Ring;
    ring.object = &o;
    ring.line = std::max(1.5f, kRippleLine * v.pixelsPerUnit);
    v.WorldToScreen(at[0], at[1], ring.x, ring.y);
    // The ripple fades as its amplitude dies down; the outer rings are the fainter.
    float strength = std::min(amplitude, 1.0f);
    for (int i = 0; i < kRippleRings; ++i) {
        // With three rings part is 1, 0.67 and 0.33, and at full strength alpha is 115, 172 and
        // 230 from the outermost inward.
        float part = 1.0f - static_cast<float>(i) / kRippleRings;
        ring.w = ring.h = 2 * radius * part * v.pixelsPerUnit;
        float alpha = 230 * strength * (1.25f - 0.75f * part);
        ring.tint = {225, 240, 255, static_cast<unsigned char>(std::clamp(alpha, 0.0f, 255.0f))};
        if (ring.tint.a > 0 && ring.w >= 1) AddWorld(ring, order, z, out);
    }
}

// Each element gets its parent's centre, scale, turn and spare room, draws itself, then hands its
// own figures down. Items are appended directly, without sorting, so the order of the tree is the
// paint order and children cover their parent.
void DrawListBuilder::WalkUi(SceneObject& o, float cx, float cy, float sx, float sy, float angle,
                             float extraW, float extraH, SceneObject* tapTarget, DrawList& out) {
    if (!o.ActiveInHierarchy()) return;
    const View& v = out.view;
    const RectBox* box = o.Get<RectBox>();
    Anchor anchor = box ? AnchorOf(box->anchor) : Anchor{};

    // Centre in canvas units: the parent's centre plus the local position (moved with
    // the parent's extra room as the anchor says), turned and scaled by the parent.
    float a = angle * kDegToRad;
    // With 360 units to spare, "right" moves an element by 180, so it keeps its distance from the
    // parent's right edge.
    float lx = (o.localPosition.x + anchor.moveX * extraW * 0.5f) * sx;
    float ly = (o.localPosition.y + anchor.moveY * extraH * 0.5f) * sy;
    float x = cx + std::cos(a) * lx - std::sin(a) * ly;
    float y = cy + std::sin(a) * lx + std::cos(a) * ly;
    float scaleX = sx * o.localScale.x, scaleY = sy * o.localScale.y;
    float turn = angle + o.localRotation.z;
    float tapScaleX = scaleX, tapScaleY = scaleY;  // what taps hit keeps its size
    // The room this element gains, in its own units, and passes on to its children.
    float growW = anchor.stretchX && o.localScale.x != 0 ? extraW / o.localScale.x : 0;
    float growH = anchor.stretchY && o.localScale.y != 0 ? extraH / o.localScale.y : 0;

    const Image* image = nullptr;
    const VideoPlayer* video = nullptr;
    const TextLabel* label = nullptr;
    const Button* button = nullptr;
    const Collider* collider = nullptr;
    const Pulse* pulse = nullptr;
    bool handler = false;
    for (const auto& c : o.Components()) {
        Component* p = c.get();
        if (auto* mo = p->As<Modal>()) {
            // Added while the components are still being read, so it comes before this element's
            // own items and its children.
            if (mo->enabled) AddBackdrop(*mo, out);
        } else if (auto* pu = p->As<Pulse>()) {
            if (pu->enabled) pulse = pu;
        } else if (p->As<RectBox>()) {
            continue;  // read above, for its anchor
        } else if (auto* im = p->As<Image>()) {
            if (!image && im->enabled) image = im;
        } else if (auto* vp = p->As<VideoPlayer>()) {
            if (vp->enabled && !vp->picture.IsNone()) video = vp;
        } else if (auto* tl = p->As<TextLabel>()) {
            if (!label && tl->enabled) label = tl;
        } else if (auto* bu = p->As<Button>()) {
            if (bu->enabled) {
                button = bu;
                handler = true;
            }
        } else if (auto* to = p->As<Toggle>()) {
            handler = handler || to->enabled;
        } else if (auto* co = p->As<Collider>()) {
            if (co->enabled) {
                collider = co;
                handler = true;
            }
        } else if (auto* au = p->As<AudioSource>()) {
            out.audioSources.push_back(au);
        }
    }
    // Taps go to the nearest element at or above this one that handles them, so the icon or label
    // inside a button acts as the button.
    if (handler) tapTarget = &o;
    // A held button sinks a little; a pulse swells the element and its children.
    bool pressed = button && held_ == &o && button->interactable;
    float bump = pulse ? pulse->Strength(time_) : 0;
    // Applied after the centre was worked out, so the element shrinks or swells about its own
    // centre and its children follow.
    float grow = (pressed ? kPressedScale : 1) * (1 + (pulse ? pulse->swell : 0) * bump);
    scaleX *= grow;
    scaleY *= grow;

    // The size comes from the box, else the collider, else 100 units, plus the room gained by
    // stretching.
    float w = (box ? box->width : collider ? collider->width : 100) + growW;
    float h = (box ? box->height : collider ? collider->height : 100) + growH;
    DrawItem base;
    base.ui = true;
    v.CanvasToScreen(x, y, base.x, base.y);
    base.w = w * std::fabs(scaleX) * v.canvasScale;
    base.h = h * std::fabs(scaleY) * v.canvasScale;
    base.angle = -turn;
    base.flipX = scaleX < 0;
    base.object = &o;

    if (image) {
        DrawItem item = base;
        item.tint = button ? Multiply(image->color, button->color) : image->color;
        if (pressed) item.tint = Multiply(item.tint, kPressedTint);
        item.fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
        if (image->sprite.IsNone()) {
            item.kind = DrawItem::Kind::Rect;  // a plain tinted box, as an image without art
        } else {
            item.kind = DrawItem::Kind::Sprite;
            item.sprite = &image->sprite.Path();
        }
        if (button && button->selected && !button->selectedSprite.IsNone()) {
            item.kind = DrawItem::Kind::Sprite;
            item.sprite = &button->selectedSprite.Path();
        } else if (button && button->selected) {
            // A plain bright frame: the button's own art, tinted, would only darken.
            DrawItem halo = item;
            // Pushed before the button's own item, so it shows as a border around it. The fill is
            // reset to 1 because the copy may have come from a partly filled image.
            halo.kind = DrawItem::Kind::Rect;
            halo.sprite = nullptr;
            halo.fill = 1;
            halo.tint = kSelectedHalo;
            halo.w += kSelectedBorder * 2 * v.canvasScale;
            halo.h += kSelectedBorder * 2 * v.canvasScale;
            if (OnScreen(halo, v)) out.items.push_back(halo);
        }
        if (OnScreen(item, v)) out.items.push_back(item);
    }
    if (video) {
        DrawItem item = base;
        item.kind = DrawItem::Kind::Sprite;
        item.sprite = &video->picture.Path();
        if (OnScreen(item, v)) out.items.push_back(item);
    }
    if (label && !label->text.empty()) {
        DrawItem item = base;
        item.kind = DrawItem::Kind::Text;
        item.text = &label->text;
        // In the UI the flash colours the label alone; an image swells with the pulse but keeps
        // its tint.
        item.tint = bump > 0 ? Toward(label->color, pulse->flash, bump) : label->color;
        item.align = AlignOf(label->align);
        item.fontPixels = label->fontSize * std::fabs(scaleY) * v.canvasScale;
        // Without a box the width came from the collider or the default, which says nothing about
        // the text.
        if (!box) item.w = 0;
        FitText(*label, box != nullptr, std::fabs(scaleY) * v.canvasScale, item);
        if (OnScreen(item, v)) out.items.push_back(item);
    }
    // An image gets a region even if no element above handles taps; its null target then stops the
    // tap in HitTest.
    if (image || handler) {
        HitRegion region;
        region.x = base.x;
        region.y = base.y;
        // Uses the scale from before the press, so a finger near the edge does not slip off as the
        // button sinks.
        region.w = w * std::fabs(tapScaleX) * v.canvasScale;
        region.h = h * std::fabs(tapScaleY) * v.canvasScale;
        region.target = tapTarget;
        region.owner = &o;
        out.uiRegions.push_back(region);
    }
    for (SceneObject* child : o.Children())
        WalkUi(*child, x, y, scaleX, scaleY, turn, growW, growH, tapTarget, out);
}
