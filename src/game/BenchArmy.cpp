#include "game/BenchArmy.h"

#include "platform/engine/Scene.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

BenchArmy::BenchArmy(Scene& scene, int count, std::uint32_t seed) : count_(count) {
    SceneObject* main = scene.Find("Main");
    controller_ = main ? main->Get<Undead_Creation_Sc>() : nullptr;
    if (!controller_) return;
    if (controller_->tutorial) controller_->tutorial->phase = 29;
    if (SceneObject* s = scene.FindPath(GuiPath(GuiScreen::SettingsScreen)))
        if (auto* settings = s->Get<Settings_UI_Sc>()) settings->maxZombies = count + 10;
    byType_.assign(20, nullptr);
    for (SceneObject* o : scene.FindAllWithTag("Fabricator"))
        if (auto* f = o->Get<Fabricator_Sc>(); f && f->type >= 1 && f->type <= 20) {
            f->level = 1;
            f->SetType();
            f->SetArmour();
            byType_[static_cast<size_t>(f->type - 1)] = f;
        }
    controller_->higestFabLvl = 20;

    // Spread the first walkers along their rows, so arrivals come evenly from the first tick.
    std::uint32_t state = seed * 2654435761u + 1;
    for (int i = 0; i < count; ++i) {
        Raise(i % 20 + 1);
        if (controller_->undeadArmy.empty()) return;
        Undead_Sc& u = *controller_->undeadArmy.back();
        Vec3 line = u.targetLocation;
        u.state = 1;
        controller_->GetPath(u);
        state = state * 1664525u + 1013904223u;
        float along = static_cast<float>(state >> 8) / 16777216.0f;
        u.object().localPosition = line + (u.targetLocation - line) * along;
    }
}

void BenchArmy::Raise(int type) {
    Fabricator_Sc* f = byType_[static_cast<size_t>(type - 1)];
    // By reference, as a fabricator passes its own: a copy would be fourteen sprite paths.
    static const ArmourSet kNoArmour{};
    const ArmourSet& armour = f ? f->armour : kNoArmour;
    controller_->CreateUndead(type, f ? f->income : AlphabeticNotation(1.0), f ? f->look : nullptr,
                              armour);
}

void BenchArmy::Refill() {
    if (!controller_) return;
    // A walker the pool has no object for is cashed in at once: one try per missing walker.
    for (int missing = count_ - static_cast<int>(controller_->undeadArmy.size()); missing > 0;
         --missing) {
        Raise(next_ + 1);
        next_ = (next_ + 1) % 20;
    }
}
