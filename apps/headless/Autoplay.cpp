#include "Autoplay.h"

#include <cstdio>
#include <optional>

#include "platform/engine/Scene.h"
#include "screens/Deliveryman_UI.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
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

const std::string kFabricatorTag = "Fabricator";

}  // namespace

template <class T>
T* Autoplay::Keep(T*& kept, const std::string& path) {
    if (!kept) kept = Find<T>(scene_, path);
    return kept;
}

Fabricator_Sc* Autoplay::FabricatorNumber(int number) {
    auto find = [&] {
        return Find<Fabricator_Sc>(scene_, "Fabricators/Fabricator " + std::to_string(number));
    };
    if (number < 1) return find();
    size_t at = static_cast<size_t>(number) - 1;
    if (at >= fabricators_.size()) fabricators_.resize(at + 1, nullptr);
    if (!fabricators_[at]) fabricators_[at] = find();
    return fabricators_[at];
}

void Autoplay::Say(long when, const std::string& what) {
    std::printf("t=%4lds  %s\n", when, what.c_str());
}

void Autoplay::Act(long when) {
    auto* game = Keep(game_, "Main");
    auto* hud = Keep(hud_, "GUI");
    if (!game || !hud) return;
    if (PlayTutorial(when)) return;
    // Screens the game opened by itself (offline income, rating prompt) are left alone:
    // the bot only acts while no screen holds the click lock.
    if (hud->disableUIClick) return;
    if (Release(when) || StartResearch(when) || BuyCheapestLevel(when)) ++purchases_;
}

bool Autoplay::PlayTutorial(long when) {
    auto* tutorial = Keep(tutorial_, GuiPath(GuiScreen::Tutorial));
    if (!tutorial || tutorial->phase >= Tutorial_Sc::kOver) return false;
    if (tutorial->phase != lastPhase_) {
        lastPhase_ = tutorial->phase;
        Say(when, "tutorial phase " + std::to_string(tutorial->phase));
    }
    if (!pointer_) pointer_ = scene_.FindPath(GuiPath(GuiScreen::Tutorial) + "/#0");
    if (pointer_ && pointer_->ActiveInHierarchy()) scene_.Tap(*pointer_);
    return true;
}

bool Autoplay::Release(long when) {
    Undead_Creation_Sc* game = game_;
    int next = game->higestFabLvl + 1;
    auto* f = FabricatorNumber(next);
    if (!f || f->level > 0 || !Affords(*game, f->releasePrice)) return false;
    std::string price = f->releasePrice.ToString();
    scene_.Tap(f->object());  // the fabricator's own tap releases it
    Say(when, "released fabricator " + std::to_string(next) + " (" +
                  Fabricator_UI_Sc::GetName(next) + ") for " + price);
    return true;
}

bool Autoplay::StartResearch(long when) {
    Undead_Creation_Sc* game = game_;
    auto* screen = Keep(screen_, GuiPath(GuiScreen::FabricatorScreen));
    if (!screen || game->upgradeInProgress) return false;
    for (SceneObject* o : scene_.FindAllWithTag(kFabricatorTag)) {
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

// Whether the next level of f would take all the parts the deliveryman brings, as the
// fabricator screen's marker shows it. Opening the screen for f and closing it again leaves
// only what the closed screen shows (every opening writes all of it anew), a click counted
// on the click sound, and the income figure of f refreshed for the boost in force. So once
// the bot has opened the screen for real (its first opening does more), it asks the screen
// without opening it whenever the close would bring everything back: the screen closed, the
// click lock clear, the input gate open. Without `asked` the answer is not needed.
bool Autoplay::NextLevelNeedsAllParts(Fabricator_Sc& f, bool asked) {
    Fabricator_UI_Sc& screen = *screen_;
    bool quiet = screenShown_ && Undead_Creation_Sc::enableInput && !hud_->disableUIClick &&
                 !screen.object().ActiveSelf() && screen.undeadArmy;
    if (!quiet) {
        screen.Show(&f);
        screenShown_ = screenShown_ || screen.object().ActiveInHierarchy();
        bool all = screen.currentNextX >= Fabricator_UI_Sc::kMarkerRight;
        screen.Exit();
        return all;
    }
    f.CalculateIncome();
    return asked && screen.NextNeedsMarkerX(f) >= Fabricator_UI_Sc::kMarkerRight;
}

bool Autoplay::BuyCheapestLevel(long when) {
    Undead_Creation_Sc* game = game_;
    auto* screen = Keep(screen_, GuiPath(GuiScreen::FabricatorScreen));
    auto* gate = Keep(gate_, "Deliveryman Gate");
    HUD_UI* hud = hud_;
    if (!screen || !gate || !game->deliveryMan) return false;

    // The deliveryman first when the fabricators already need all he brings.
    std::optional<AlphabeticNotation> best;
    Fabricator_Sc* bestFabricator = nullptr;
    for (SceneObject* o : scene_.FindAllWithTag(kFabricatorTag)) {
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
        // The marker decides only when the fabricator is the cheaper and something is
        // affordable; otherwise both ways end alike.
        bool manCheaper = static_cast<double>(*best - manPrice) > 0;
        bool asked = !manCheaper && (Affords(*game, manPrice) || Affords(*game, *best));
        manFirst = NextLevelNeedsAllParts(*bestFabricator, asked) || manCheaper;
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
