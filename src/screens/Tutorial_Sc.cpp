/*
 * Runs a scripted sequence as a state machine over phase: SetPhase steps the number, Perform
 * carries out that phase's actions on camera, pointer, screens and simulation, and ShowHint puts
 * up its line. On the first frame an unfinished phase is performed again without stepping, after
 * RestoreScreens has reopened what it acts on. While the sequence runs, the static enableInput is
 * held false and WithInput opens it for single calls. Phase 28 leaves it open and steps past the
 * end itself.
 */
#include "screens/Tutorial_Sc.h"

#include "persistence/SaveBounds.h"
#include "platform/engine/Scene.h"
#include "screens/Deliveryman_UI.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/PointerSpots.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {
// Looked up at each use, and null when the object or its component is missing, so callers check
// the result.
Fabricator_UI_Sc* FabricatorScreen(Scene& scene) {
    SceneObject* screen = FindGuiScreen(scene, GuiScreen::FabricatorScreen);
    return screen ? screen->Get<Fabricator_UI_Sc>() : nullptr;
}
Deliveryman_UI* DeliverymanScreen(Scene& scene) {
    SceneObject* gate = scene.Find("Deliveryman Gate");
    return gate ? gate->Get<Deliveryman_UI>() : nullptr;
}
Fabricator_Sc* FirstFabricator(Scene& scene) {
    SceneObject* f = scene.Find("Fabricator 1");
    return f ? f->Get<Fabricator_Sc>() : nullptr;
}
}  // namespace

void Tutorial_Sc::Created() {
    if (SceneObject* main = scene().Find("Main")) undeadArmy = main->Get<Undead_Creation_Sc>();
}

void Tutorial_Sc::FirstFrame() {
    if (phase < kOver) {
        Undead_Creation_Sc::enableInput = false;
        // Comes before SetPhase, because performing a late phase acts on the screens this reopens.
        RestoreScreens();
        SetPhase(false);
    } else {
        // The flag is static and can outlast a scene, so it is set here too instead of being left
        // at an earlier value.
        Undead_Creation_Sc::enableInput = true;
        ShowTutorial(false);
        ShowHint();
    }
}

// A saved phase is performed again at start-up; from phase 15 on its steps act on the
// fabricator screen that phases 14 and 25 opened, so that screen comes back first.
void Tutorial_Sc::RestoreScreens() {
    if (phase < 15) return;
    Fabricator_UI_Sc* screen = FabricatorScreen(scene());
    Fabricator_Sc* first = FirstFabricator(scene());
    if (!screen || !first || first->level < 1) return;
    Lock(true);
    screen->Show(first);
    Lock(false);
    // Phase 25 opens the research screen as part of its own actions, so only the phases after it
    // need it open beforehand.
    if (phase >= 26) WithInput([&] { screen->OpenResearchScreen(); });
}

void Tutorial_Sc::ShowHint() {
    SceneObject* gui = scene().Find("GUI");
    SceneObject* hint = gui ? gui->FindChild("Tutorial Hint") : nullptr;
    if (!hint) return;
    // The range checks come before the index: phase may still be -1, and hints may hold fewer
    // lines than there are phases. A phase with no line, or an empty one, hides the hint.
    bool shown = phase >= 0 && phase < kOver && phase < static_cast<int>(hints.size()) &&
                 !hints[phase].empty();
    // The label may sit on the hint itself or on its "Text" child; the first one found takes the
    // line.
    if (shown)
        for (SceneObject* o : {hint, hint->FindChild("Text")})
            if (TextLabel* label = o ? o->Get<TextLabel>() : nullptr) {
                label->text = hints[phase];
                break;
            }
    hint->SetActive(shown);
}

void Tutorial_Sc::CloseScreens() {
    Fabricator_UI_Sc* screen = FabricatorScreen(scene());
    if (!screen || !screen->object().ActiveSelf()) return;
    // The two inner screens are closed before the fabricator screen that they were opened from.
    screen->CloseSpeedUpResearchScreen();
    screen->CloseResearchScreen();
    screen->Exit();
}

void Tutorial_Sc::ShowTutorial(bool shown) {
    object().SetActive(shown);
}

void Tutorial_Sc::PointerAt(PointerSpot spot) {
    if (SceneObject* pointer = object().Child(0)) pointer->localPosition = PointerPosition(spot);
}

void Tutorial_Sc::Lock(bool locked) {
    if (SceneObject* gui = scene().Find("GUI"))
        if (auto* hud = gui->Get<HUD_UI>()) hud->disableUIClick = locked;
}

void Tutorial_Sc::MoveCamera(Vec3 to) {
    if (SceneObject* camera = scene().Find("Main Camera")) camera->localPosition = to;
}

// Ends with the gate closed whatever it was before, so it fits only while the tutorial is running.
template <class F>
void Tutorial_Sc::WithInput(F&& call) {
    Undead_Creation_Sc::enableInput = true;
    call();
    Undead_Creation_Sc::enableInput = false;
}

// A new game enters phase 0 whether up is set or not, since both -1 and the stepped 0 end there.
// Otherwise a call without up repeats the current phase: at 4 it performs 4 again. Above 28
// nothing is performed and the hint is hidden.
void Tutorial_Sc::SetPhase(bool up) {
    if (up) ++phase;
    if (phase == -1) phase = 0;
    if (phase >= 0 && phase < kOver) Perform();
    // Runs after Perform, which may itself move the phase on: phase 28 leaves 29, so the hint goes
    // away in the same call.
    ShowHint();
}

void Tutorial_Sc::Perform() {
    Scene& s = scene();
    Fabricator_UI_Sc* fabricatorScreen = FabricatorScreen(s);
    Deliveryman_UI* deliverymanScreen = DeliverymanScreen(s);
    switch (phase) {
        case 0:
            Lock(true);
            MoveCamera(kTutorialCamera);
            PointerAt(PointerSpot::Gate);
            break;
        case 1:
            // With the pointer hidden there is nothing to tap, so the next step has to come from a
            // SetPhase call made elsewhere.
            ShowTutorial(false);
            // Replayed at each launch in this phase: the level stays within its bound.
            if (Deliveryman_Sc* man = undeadArmy ? undeadArmy->deliveryMan : nullptr)
                if (man->level < Deliveryman_Sc::MaxLevel()) ++man->level;
            if (SceneObject* text = s.Find("Deliveryman Gate Text"))
                if (auto* label = text->Get<TextLabel>()) label->text = "1";
            break;
        case 2:
            ShowTutorial(true);
            PointerAt(PointerSpot::Fabricator);
            break;
        case 3:
            ShowTutorial(false);
            if (Fabricator_Sc* f = FirstFabricator(s)) {
                // Bounded as in phase 1, because a relaunch in this phase performs the step again.
                if (f->level < f->MaxLevel()) ++f->level;
                f->SetType();
            }
            break;
        case 4:
            ShowTutorial(true);
            Lock(true);
            PointerAt(PointerSpot::Gate);
            break;
        case 5:
            // The click lock set in phase 4 is lifted for this one call and put back at once.
            Lock(false);
            if (deliverymanScreen) deliverymanScreen->Tapped();
            Lock(true);
            if (undeadArmy) undeadArmy->EarnIncome(AlphabeticNotation(2850.0));
            PointerAt(PointerSpot::Buy);
            break;
        case 13:
            WithInput([&] {
                if (deliverymanScreen) deliverymanScreen->Exit();
            });
            PointerAt(PointerSpot::Fabricator);
            break;
        case 14:
            Lock(true);
            if (fabricatorScreen) fabricatorScreen->Show(FirstFabricator(s));
            Lock(false);
            PointerAt(PointerSpot::Buy);
            break;
        case 24:
            PointerAt(PointerSpot::Research);
            break;
        case 25:
            WithInput([&] {
                if (!fabricatorScreen) return;
                if (Fabricator_Sc* f = fabricatorScreen->undead) {
                    // Assigned, not added, so the level is 10 however the nine purchase steps of
                    // phases 15 to 23 went and however often this phase is repeated.
                    f->level = 10;
                    f->Wake();
                }
                fabricatorScreen->OpenResearchScreen();
            });
            PointerAt(PointerSpot::FirstResearch);
            break;
        case 26:
            WithInput([&] {
                if (fabricatorScreen) fabricatorScreen->BuyresearchUpgrade(1);
            });
            PointerAt(PointerSpot::Running);
            break;
        case 27:
            WithInput([&] {
                if (undeadArmy) undeadArmy->EarnSkulls(60);
                if (fabricatorScreen) fabricatorScreen->ShowSpeedUpResearchScreen();
            });
            PointerAt(PointerSpot::Skip);
            break;
        case 28:
            // Set directly and not through WithInput, which would close the gate again after the
            // call; from here on it stays open for the player.
            Undead_Creation_Sc::enableInput = true;
            if (fabricatorScreen) fabricatorScreen->BuySpeedUp();
            CloseScreens();
            // Steps to 29, which is kOver, so the tutorial counts as over without another tap.
            ++phase;
            MoveCamera({1.6f, 23.27f, -15.22f});
            ShowTutorial(false);
            break;
        default:
            // One purchase per phase: seven for the deliveryman (6 to 12) and nine for the
            // fabricator (15 to 23). The pointer is not moved, so it stays at the Buy spot where
            // phase 5 or 14 put it.
            if (phase >= 6 && phase <= 12) {
                WithInput([&] {
                    if (deliverymanScreen) deliverymanScreen->BuyOne();
                });
            } else if (phase >= 15 && phase <= 23) {
                WithInput([&] {
                    if (fabricatorScreen) fabricatorScreen->BuyOne();
                });
            }
            break;
    }
}
