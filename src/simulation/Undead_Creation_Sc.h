#pragma once

#include <array>
#include <vector>

#include "numbers/AlphabeticNotation.h"
#include "platform/DateTime.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Widgets.h"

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
class Undead_Creation_Sc : public ComponentOf<Undead_Creation_Sc> {
public:
    // Input gate for the screens' buttons and the camera; the tutorial clears it.
    static bool enableInput;

    std::vector<Undead_Sc*> undeadArmy;  // walkers raised and not yet cashed in, oldest first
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

    void Created() override;
    void FirstFrame() override;
    void PerFrame() override;
    void FocusChanged(bool focused) override;

    void RefreshIncomeText(bool refreshPerSec);
    AlphabeticNotation CalculateOverallIncome();
    AlphabeticNotation CalculateOverallNeeds();
    void CalculateOfflineIncome();

    // Raises a walker (or cashes it in at once when the pool has no object for it).
    void CreateUndead(int type, AlphabeticNotation income, look_Sc* look, const ArmourSet& armour);
    // The route's state machine: acts on the walker's state and gives its next target.
    void GetPath(Undead_Sc& undead);

    // One movement tick: every walker, then the deliveryman.
    void MovementTick();

private:
    void MoveDeliveryman();
    void ResearchCheck(double now);
    void BoostTick(double now);
    AlphabeticNotation BoostedOfflineIncome(DateTime now, double away);
    void CashIn(Undead_Sc& undead);
    void RemoveFromArmy(Undead_Sc& undead);
    int TutorialPhase() const;
    SceneObject* Gui() const;

    // While the movement tick runs, a walker cashed in leaves an empty place in the army list
    // (one pass at the end of the tick closes them up, keeping the order).
    bool ticking_ = false;
    size_t tickIndex_ = 0;  // the place of the walker the tick is advancing
    bool leftDuringTick_ = false;

    SceneObject* deliverymanLoad_ = nullptr;  // "Deliveryman" child 2 / child 0
    Animator* deliverymanAnimator_ = nullptr;
    SceneObject* bat_ = nullptr;  // "Main Camera" child 0
    // Shown only: the amount rising from the end point, the income label's bump.
    FloatingText* cashInText_ = nullptr;  // on "BrainsDirectional"
    Pulse* incomePulse_ = nullptr;        // on "Income Text"
};
