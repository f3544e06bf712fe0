#pragma once

#include <array>
#include <vector>

#include "numbers/AlphabeticNotation.h"
#include "platform/engine/DeferredTransforms.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Widgets.h"
#include "platform/services/DateTime.h"
#include "simulation/Army.h"
#include "simulation/PlayerStatistics.h"

class Undead_Sc;
class Fabricator_Sc;
class Deliveryman_Sc;
class Tutorial_Sc;
class look_Sc;
class FloatingText;
class Pulse;

using ArmourSet = std::array<Sprite, 14>;

// The game controller on "Main": owns the economy state and runs the movement,
// research and boost ticks.
class Undead_Creation_Sc : public ComponentOf<Undead_Creation_Sc>, private Army::Route {
public:
    // Input gate for the screens' buttons and the camera; the tutorial clears it (which
    // screens read it, beside the Modal and the click lock: screens/HUD_UI.h).
    static bool enableInput;

    // Walkers raised and not yet cashed in, oldest first, with their packed motion.
    Army undeadArmy;
    TextLabel* incomeText = nullptr;
    TextLabel* partsText = nullptr;
    TextLabel* incomePerSecText = nullptr;
    ParticleEffect* brainRain = nullptr;
    TextLabel* adsTimerText = nullptr;
    Tutorial_Sc* tutorial = nullptr;
    int skulls = 0;
    bool rated = false;
    Fabricator_Sc* upgradeInProgress = nullptr;  // none while no research runs
    int higestFabLvl = 0;
    AlphabeticNotation parts;
    AlphabeticNotation income;
    int ad = 0;  // requester tag of the video now playing: 1 boost, 2 bat, 3 offline, 4 research
    double adsUpdateTimer = 0;  // seconds, unscaled: last boost tick
    DateTime bonusDateTimer;    // end of the income boost
    int adsMultiplikator = 1;
    Deliveryman_Sc* deliveryMan = nullptr;
    DateTime batTimer;
    DateTime offlineDate;     // when the app last lost focus
    int walkingZombies = 0;   // walkers on the last stretch
    double updateTime = 0;    // seconds, unscaled: last movement tick
    double researchTime = 0;  // seconds, unscaled: last research check
    Vec3 posVector;
    Rotation rotation0 = Rotation::Identity();
    Rotation rotation180 = Rotation::Euler(0, 180, 0);
    PlayerStatistics statistics;  // saved

    void Created() override;
    void Destroyed() override;
    void FirstFrame() override;
    void PerFrame() override;
    void FocusChanged(bool focused) override;

    void RefreshIncomeText(bool refreshPerSec);
    // Adds to the income what the player earned (a walker, a reward, a purchase of income),
    // up to what a save can hold, and counts it in the statistics; refreshes no label.
    void EarnIncome(AlphabeticNotation amount);
    // Skulls bought or given (up to what a save can hold) and skulls paid with, counted.
    void EarnSkulls(int count);
    void SpendSkulls(int count);
    AlphabeticNotation CalculateOverallIncome();
    AlphabeticNotation CalculateOverallNeeds();
    void CalculateOfflineIncome();

    // Raises a walker (or cashes it in at once when the pool has no object for it).
    void CreateUndead(int type, AlphabeticNotation income, look_Sc* look, const ArmourSet& armour);
    // The route's state machine: acts on the walker's state and gives its next target.
    void GetPath(Undead_Sc& undead);

    // One movement tick: every walker, then the deliveryman.
    void MovementTick();

    // A walker of the army moves in the army's packed state: the tick writes its object's
    // position and scale there, not in the object. The objects are brought up to date when a
    // walker arrives (before its next stretch is chosen), when it leaves the army, before the
    // draw list is built and before the game is saved; this does it now for anyone else who
    // reads them. Cheap when nothing moved since the last time.
    void SyncArmy() const { undeadArmy.WriteBack(); }

private:
    void MoveDeliveryman();
    void ResearchCheck(double now);
    void BoostTick(double now);
    AlphabeticNotation BoostedOfflineIncome(DateTime now, double away);
    void CashIn(Undead_Sc& undead);
    // A walker's income reaches the total, with or without an object of its own.
    void CashInIncome(AlphabeticNotation walkerIncome);
    // The route's state machine on the walker's object and component (the army keeps its
    // packed state in step around it).
    void NextStretch(Undead_Sc& undead) override;
    int TutorialPhase() const;
    SceneObject* Gui() const;

    // The draw list's call to SyncArmy; a copy of the controller registers its own.
    struct Registration {
        DeferredTransforms::Handle handle = 0;
        Registration() = default;
        Registration(const Registration&) {}
        Registration& operator=(const Registration&) { return *this; }
    } syncBeforeDraw_;

    SceneObject* deliverymanLoad_ = nullptr;  // "Deliveryman" child 2 / child 0
    Animator* deliverymanAnimator_ = nullptr;
    SceneObject* bat_ = nullptr;  // "Main Camera" child 0
    // Shown only: the amount rising from the end point, the income label's bump.
    FloatingText* cashInText_ = nullptr;  // on "BrainsDirectional"
    Pulse* incomePulse_ = nullptr;        // on "Income Text"
};
