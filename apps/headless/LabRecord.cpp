/*
 * Turns a running game into two CSV files, one of periodic readings and one of first-time events.
 * Open has to succeed before anything is written, as rows and milestones go straight to its two
 * files. Watch then picks the objects to read out of a launched scene, Check reads them and notes
 * what is newly reached, and Row prints the latest reading. The sums, the reached names and the
 * last reading outlive a scene, so they carry over from one launch to the next.
 */
#include "LabRecord.h"

#include <cmath>

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

const char* LabRecord::kTimelineHeader =
    "minute,open,income,per_second,parts,skulls,levels,deliveryman,releases,research,"
    "boost_minutes,multiplier,earned,offline_collected\n";

bool LabRecord::Open(const std::string& timelinePath, const std::string& milestonesPath) {
    timeline_ = std::fopen(timelinePath.c_str(), "w");
    milestones_ = std::fopen(milestonesPath.c_str(), "w");
    if (!timeline_ || !milestones_) return false;
    std::fputs(kTimelineHeader, timeline_);
    std::fputs("milestone,kind,seconds\n", milestones_);
    return true;
}

LabRecord::~LabRecord() {
    if (timeline_) std::fclose(timeline_);
    if (milestones_) std::fclose(milestones_);
}

// Keeps raw pointers into the scene, so Watch(nullptr) has to come before that scene is destroyed.
// With no game set, Check does nothing and Row repeats the last reading.
void LabRecord::Watch(Scene* scene) {
    scene_ = scene;
    game_ = nullptr;
    fabricators_.clear();
    if (!scene) return;
    if (SceneObject* main = scene->Find("Main")) game_ = main->Get<Undead_Creation_Sc>();
    for (SceneObject* o : scene->FindAllWithTag("Fabricator"))
        if (auto* f = o->Get<Fabricator_Sc>()) fabricators_.push_back(f);
}

int LabRecord::DeliverymanTier(int level) {
    if (level < 1) return 0;
    constexpr int kTierStarts[] = {26, 51, 101, 251, 501, 1001};
    int tier = 1;
    // Level 60 passes 26 and 51, so it gives tier 3.
    for (int start : kTierStarts)
        if (level >= start) ++tier;
    return tier;
}

namespace {
// The tier whose walking speed the deliveryman has: his speed is set from his level at launch.
int WalkingTier(float speed) {
    constexpr int kTierStarts[] = {1, 26, 51, 101, 251, 501, 1001};
    int tier = 0;
    // The comparison is exact, so it matches only a value SpeedOfLevel itself returns; another
    // speed leaves 0, which yields no walking milestone in Check.
    for (int i = 0; i < 7; ++i)
        if (speed == Deliveryman_Sc::SpeedOfLevel(kTierStarts[i])) tier = i + 1;
    return tier;
}
}  // namespace

void LabRecord::Read() {
    if (!game_) return;
    Reading r;
    r.income = static_cast<double>(game_->income);
    r.parts = static_cast<double>(game_->parts);
    r.skulls = game_->skulls;
    r.multiplier = game_->adsMultiplikator;
    double left = (game_->bonusDateTimer - scene_->runtime().clock.Now()).TotalMinutes();
    r.boostMinutes = left > 0 ? left : 0;
    for (const Fabricator_Sc* f : fabricators_) {
        // A fabricator below level 1 counts as not released and adds to no column.
        if (f->level < 1) continue;
        ++r.releases;
        r.levels += f->level;
        r.research += f->researchLvl;
        r.perSecond += static_cast<double>(f->income) / f->speed / f->speed;
    }
    if (game_->deliveryMan) r.deliveryman = game_->deliveryMan->level;
    last_ = r;
}

void LabRecord::Reach(const std::string& name, const char* kind, double seconds) {
    // insert reports false for a name already in the set, so a milestone keeps its first second
    // although Check offers it again on each call.
    if (!reached_.insert(name).second) return;
    std::fprintf(milestones_, "%s,%s,%.0f\n", name.c_str(), kind, seconds);
}

void LabRecord::Check(double seconds) {
    if (!game_) return;
    Read();
    for (const Fabricator_Sc* f : fabricators_) {
        if (f->level < 1) continue;
        std::string type = std::to_string(f->type);
        Reach("release " + type, "release", seconds);
        for (int n = 1; n <= f->researchLvl; ++n)
            Reach("research " + type + "." + std::to_string(n), "research", seconds);
    }
    // From magnitude 0, an income of 2,500,000 passes 1000 and 1,000,000, so two milestones get
    // the same second. The bound of 100 ends the loop even for an infinite income.
    while (last_.income >= std::pow(1000.0, magnitude_ + 1) && magnitude_ < 100) {
        ++magnitude_;
        Reach("income " + AlphabeticNotation::GetAlphabeticMagnitudeName(magnitude_), "magnitude",
              seconds);
    }
    if (const Deliveryman_Sc* man = game_->deliveryMan) {
        for (int t = 2; t <= DeliverymanTier(man->level); ++t)
            Reach("deliveryman tier " + std::to_string(t), "deliveryman", seconds);
        for (int t = 2; t <= WalkingTier(man->speed); ++t)
            Reach("deliveryman tier " + std::to_string(t) + " walking", "walking", seconds);
    }
}

void LabRecord::Row(long minute, bool open) {
    if (open) Read();
    const Reading& r = last_;
    std::fprintf(timeline_, "%ld,%d,%.6g,%.6g,%.6g,%d,%d,%d,%d,%d,%.1f,%d,%.6g,%.6g\n", minute,
                 open ? 1 : 0, r.income, r.perSecond, r.parts, r.skulls, r.levels, r.deliveryman,
                 r.releases, r.research, r.boostMinutes, r.multiplier, earned_, collected_);
}
