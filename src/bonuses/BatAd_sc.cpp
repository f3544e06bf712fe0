/*
 * Moves the bat between two points in small timed steps and turns a tap on it into the reward
 * screen. PerFrame steps towards targetlocation, and each arrival moves state on from 0 through 1
 * to 2, whose arrival hides the bat. Both ways out, the end of the last leg and a tap, go through
 * Leave, which sets the controller's batTimer.
 */
#include "bonuses/BatAd_sc.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {
constexpr float kFlightTick = 0.03f;  // seconds
constexpr float kStep = 0.1f;         // distance per tick
constexpr float kArrived = 0.2f;
constexpr double kAwayMinutes = 3;
}  // namespace

void BatAd_sc::Activated() {
    if (!lookedUp_) LookUp();
}

void BatAd_sc::LookUp() {
    lookedUp_ = true;
    if (SceneObject* o = scene().Find("Main")) undeadArmy = o->Get<Undead_Creation_Sc>();
    if (SceneObject* gui = scene().Find("GUI")) {
        hud_ = gui->Get<HUD_UI>();
        rewardScreen_ = GuiChild(*gui, GuiScreen::BatScreen);
    }
}

void BatAd_sc::FirstFrame() {
    StartOver();
    updateTime = runtime().clock.RealtimeSinceStartup();
}

// Flying towards the right point the sprite is shown mirrored.
void BatAd_sc::Target(Vec3 point) {
    targetlocation = point;
    object().localRotation =
        point == kRightPoint ? Rotation::Euler(0, 180, 0) : Rotation::Identity();
}

void BatAd_sc::StartOver() {
    state = 0;
    object().localPosition = kLeftPoint;
    Target(kRightPoint);
}

void BatAd_sc::Leave() {
    if (undeadArmy) undeadArmy->batTimer = runtime().clock.Now().AddMinutes(kAwayMinutes);
    object().SetActive(false);
}

void BatAd_sc::PerFrame() {
    double now = runtime().clock.RealtimeSinceStartup();
    if (!(now - updateTime > kFlightTick)) return;
    // Counted from now, so a slow frame still gives a single step and the bat slows down rather
    // than jumps.
    updateTime = now;
    SceneObject& bat = object();
    bat.localPosition = Vec3::MoveTowards(bat.localPosition, targetlocation, kStep);
    // The points are 21.91 apart, so a full leg takes 218 steps of 0.1 to come within 0.2, at
    // least 6.5 seconds.
    if (!(Vec3::Distance(bat.localPosition, targetlocation) < kArrived)) return;
    switch (state) {
        case 0:
            Target(kLeftPoint);
            state = 1;
            break;
        case 1:
            Target(kRightPoint);
            state = 2;
            break;
        case 2:
            // Later flights start here, at their own target: two quick ticks, one leg.
            bat.localPosition = kLeftPoint;
            Target(kLeftPoint);
            state = 0;
            Leave();
            break;
        default:
            break;
    }
}

void BatAd_sc::Tapped() {
    if (hud_ && hud_->disableUIClick) return;
    if (hud_) hud_->disableUIClick = true;
    if (rewardScreen_) rewardScreen_->SetActive(true);
    // Back to the first leg, so the flight after a tap has all three legs, unlike the one after an
    // untapped flight.
    StartOver();
    Leave();
}
