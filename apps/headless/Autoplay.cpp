#include "Autoplay.h"

#include <cstdio>
#include <optional>

#include "platform/Scene.h"
#include "screens/Deliveryman_UI.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/HUD_UI.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

template <class T>
T* Find(Scene& scene, const std::string& path) {
    SceneObject* o = scene.FindPath(path);
    return o ? o->Get<T>() : nullptr;
}

bool Affords(const Undead_Creation_Sc& game, AlphabeticNotation price) {
    return static_cast<double>(game.income - price) > 0;
}

}  // namespace

void Autoplay::Say(long when, const std::string& what) {
    std::printf("t=%4lds  %s\n", when, what.c_str());
}

void Autoplay::Act(long when) {
    auto* game = Find<Undead_Creation_Sc>(scene_, "Main");
    auto* hud = Find<HUD_UI>(scene_, "GUI");
    if (!game || !hud) return;
    if (PlayTutorial(when)) return;
    // Screens the game opened by itself (offline income, rating prompt) are left alone:
    // the bot only acts while no screen holds the click lock.
    if (hud->disableUIClick) return;
    if (Release(when) || StartResearch(when) || BuyCheapestLevel(when)) ++purchases_;
}

bool Autoplay::PlayTutorial(long when) {
    auto* tutorial = Find<Tutorial_Sc>(scene_, "GUI/#7");
    if (!tutorial || tutorial->phase >= Tutorial_Sc::kOver) return false;
    if (tutorial->phase != lastPhase_) {
        lastPhase_ = tutorial->phase;
        Say(when, "tutorial phase " + std::to_string(tutorial->phase));
    }
    SceneObject* pointer = scene_.FindPath("GUI/#7/#0");
    if (pointer && pointer->ActiveInHierarchy()) scene_.Tap(*pointer);
    return true;
}

bool Autoplay::Release(long when) {
    auto* game = Find<Undead_Creation_Sc>(scene_, "Main");
    int next = game->higestFabLvl + 1;
    auto* f = Find<Fabricator_Sc>(scene_, "Fabricators/Fabricator " + std::to_string(next));
    if (!f || f->level > 0 || !Affords(*game, f->releasePrice)) return false;
    std::string price = f->releasePrice.ToString();
    scene_.Tap(f->object());  // the fabricator's own tap releases it
    Say(when, "released fabricator " + std::to_string(next) + " (" +
                  Fabricator_UI_Sc::GetName(next) + ") for " + price);
    return true;
}

bool Autoplay::StartResearch(long when) {
    auto* game = Find<Undead_Creation_Sc>(scene_, "Main");
    auto* screen = Find<Fabricator_UI_Sc>(scene_, "GUI/#1");
    if (!screen || game->upgradeInProgress) return false;
    for (SceneObject* o : scene_.FindAllWithTag("Fabricator")) {
        Fabricator_Sc* f = o->Get<Fabricator_Sc>();
        int n = f->researchLvl + 1;
        if (f->level < 1 || n > 5 || f->level < Fabricator_Sc::GetUpgradeValue(n)) continue;
        screen->Show(f);
        screen->OpenResearchScreen();
        screen->BuyresearchUpgrade(n);
        screen->CloseResearchScreen();
        screen->Exit();
        if (game->upgradeInProgress != f) return false;
        Say(when,
            "started research " + std::to_string(n) + " on fabricator " + std::to_string(f->type));
        return true;
    }
    return false;
}

bool Autoplay::BuyCheapestLevel(long when) {
    auto* game = Find<Undead_Creation_Sc>(scene_, "Main");
    auto* screen = Find<Fabricator_UI_Sc>(scene_, "GUI/#1");
    auto* gate = Find<Deliveryman_UI>(scene_, "Deliveryman Gate");
    auto* hud = Find<HUD_UI>(scene_, "GUI");
    if (!screen || !gate || !game->deliveryMan) return false;

    // The deliveryman first when the fabricators already need all he brings.
    std::optional<AlphabeticNotation> best;
    Fabricator_Sc* bestFabricator = nullptr;
    for (SceneObject* o : scene_.FindAllWithTag("Fabricator")) {
        Fabricator_Sc* f = o->Get<Fabricator_Sc>();
        if (f->level < 1) continue;
        AlphabeticNotation price = f->GetNextPrice();
        if (!best || static_cast<double>(*best - price) > 0) {
            best = price;
            bestFabricator = f;
        }
    }
    AlphabeticNotation manPrice = game->deliveryMan->GetNextPrice();
    bool manFirst = !bestFabricator;
    if (bestFabricator) {
        screen->Show(bestFabricator);
        manFirst = screen->currentNextX >= Fabricator_UI_Sc::kMarkerRight ||
                   static_cast<double>(*best - manPrice) > 0;
        screen->Exit();
    }
    if (manFirst) {
        if (!Affords(*game, manPrice)) return false;
        int before = game->deliveryMan->level;
        gate->Tapped();
        gate->BuyOne();
        gate->Exit();
        if (game->deliveryMan->level == before) return false;
        Say(when, "deliveryman to level " + std::to_string(game->deliveryMan->level) + " for " +
                      manPrice.ToString());
        return true;
    }
    if (!Affords(*game, *best)) return false;
    int before = bestFabricator->level;
    hud->disableUIClick = true;
    screen->Show(bestFabricator);
    screen->BuyOne();
    screen->Exit();
    if (bestFabricator->level == before) return false;
    Say(when, Fabricator_UI_Sc::GetName(bestFabricator->type) + " (fabricator " +
                  std::to_string(bestFabricator->type) + ") to level " +
                  std::to_string(bestFabricator->level) + " for " + best->ToString());
    return true;
}
