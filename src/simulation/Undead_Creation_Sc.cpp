/*
 * Runs the game's economy: it holds money, parts and skulls, moves the walkers and the
 * deliveryman, and pays for time away. PerFrame drives several timers, each with its own last-run
 * time, for movement, research and the boost. Income per second is not kept up to date by itself;
 * it is recomputed over the released fabricators when the multiplier or a research level changes.
 * That computation reads adsMultiplikator, so code that changes the multiplier has to do so before
 * asking for the rate.
 */
#include "simulation/Undead_Creation_Sc.h"

#include <algorithm>

#include "bonuses/Offline_Income_Ui_Sc.h"
#include "persistence/SaveBounds.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Sc.h"

bool Undead_Creation_Sc::enableInput = true;

namespace {
constexpr float kMovementTick = 0.03f;  // seconds
constexpr float kResearchCheck = 5.0f;
constexpr float kBoostTick = 1.0f;
const Vec3 kDropPoint{84.51f, 39.1f, -51.18f};
const Vec3 kPickupPoint{30.0f, 39.1f, -51.18f};

TextLabel* LabelNamed(Scene& scene, const char* name) {
    SceneObject* o = scene.Find(name);
    return o ? o->Get<TextLabel>() : nullptr;
}
}  // namespace

SceneObject* Undead_Creation_Sc::Gui() const {
    return scene().Find("GUI");
}

int Undead_Creation_Sc::TutorialPhase() const {
    // Without a tutorial the phase reads as 29, which opens what waits for its end, such as
    // offline income.
    return tutorial ? tutorial->phase : 29;
}

void Undead_Creation_Sc::Created() {
    undeadArmy = Army();  // a copy of the controller starts with no walkers of its own
    // The callback captures this, so the handle is kept for Destroyed to unregister it before the
    // controller goes away.
    syncBeforeDraw_.handle = runtime().deferredTransforms.Add([this] { SyncArmy(); });
    incomeText = LabelNamed(scene(), "Income Text");
    partsText = LabelNamed(scene(), "Parts Text");
    incomePerSecText = LabelNamed(scene(), "Income per Sec Text");
    adsTimerText = LabelNamed(scene(), "Ads Timer Text");
    if (SceneObject* o = scene().Find("BrainsDirectional")) {
        brainRain = o->Get<ParticleEffect>();
        cashInText_ = o->Get<FloatingText>();
    }
    if (incomeText) incomePulse_ = incomeText->object().Get<Pulse>();
    if (SceneObject* o = scene().Find("Deliveryman")) {
        deliveryMan = o->Get<Deliveryman_Sc>();
        deliverymanAnimator_ = o->Get<Animator>();
        deliverymanLoad_ = o->ChildAt({2, 0});
    }
    if (SceneObject* gui = Gui())
        if (SceneObject* t = GuiChild(*gui, GuiScreen::Tutorial)) tutorial = t->Get<Tutorial_Sc>();
    if (SceneObject* camera = scene().Find("Main Camera")) bat_ = camera->Child(0);
}

void Undead_Creation_Sc::Destroyed() {
    runtime().deferredTransforms.Remove(syncBeforeDraw_.handle);
    syncBeforeDraw_.handle = 0;
}

// Both timers start from now, so the first boost tick comes a second later. Offline income
// therefore cannot rely on BoostTick having corrected the multiplier, and settles it by itself.
void Undead_Creation_Sc::FirstFrame() {
    Runtime& rt = runtime();
    updateTime = rt.clock.RealtimeSinceStartup();
    adsUpdateTimer = updateTime;
    if (partsText) partsText->text = parts.ToString();
    if (deliverymanAnimator_) deliverymanAnimator_->SetBool("Walk", true);
    batTimer = rt.clock.Now().AddMinutes(3);
    RefreshIncomeText(true);
    CalculateOfflineIncome();
    SceneObject* gui = Gui();
    if (SceneObject* s = gui ? GuiChild(*gui, GuiScreen::SettingsScreen) : nullptr)
        if (auto* settings = s->Get<Settings_UI_Sc>()) settings->LoadSettings();
    if (!rated && TutorialPhase() >= 28)
        if (SceneObject* prompt = gui ? GuiChild(*gui, GuiScreen::RatingPrompt) : nullptr)
            prompt->SetActive(true);
}

// Pass true only when the rate may have changed: it visits each fabricator, whereas the total is a
// plain label update.
void Undead_Creation_Sc::RefreshIncomeText(bool refreshPerSec) {
    if (refreshPerSec && incomePerSecText)
        incomePerSecText->text = CalculateOverallIncome().ToString() + "/S";
    if (incomeText) incomeText->text = income.ToString();
}

namespace {
// Σ value ÷ speed × (1 ÷ speed), the reciprocal taken in single precision.
AlphabeticNotation PerSpeedSquared(AlphabeticNotation value, float speed) {
    // An income of 100 at speed 2 gives 100 / 2 × 0.5 = 25. The speed must not be zero;
    // SpeedOfLevel stays between 1.0 and 2.2.
    float reciprocal = 1.0f / speed;
    return value / static_cast<double>(speed) * static_cast<double>(reciprocal);
}
}  // namespace

// Has side effects: it renews the stored income of each released fabricator with the current
// multiplier and reports the sum as a candidate for the best rate.
AlphabeticNotation Undead_Creation_Sc::CalculateOverallIncome() {
    AlphabeticNotation total = AlphabeticNotation::zero();
    for (SceneObject* o : scene().FindAllWithTag("Fabricator")) {
        Fabricator_Sc* f = o->Get<Fabricator_Sc>();
        if (!f || f->level < 1) continue;
        f->CalculateIncome();
        total = total + PerSpeedSquared(f->income, f->speed);
    }
    statistics.Rate(total);
    return total;
}

void Undead_Creation_Sc::EarnSkulls(int count) {
    const int before = skulls;
    skulls = SaveBounds::AddSkulls(skulls, count);
    // Records the difference and not count, so skulls cut off by the cap are not counted as
    // earned.
    statistics.EarnedSkulls(static_cast<std::int64_t>(skulls) - before);
}

void Undead_Creation_Sc::SpendSkulls(int count) {
    skulls -= count;
    statistics.SpentSkulls(count);
}

void Undead_Creation_Sc::EarnIncome(AlphabeticNotation amount) {
    income = SaveBounds::Add(income, amount);
    statistics.Earned(amount);
}

AlphabeticNotation Undead_Creation_Sc::CalculateOverallNeeds() {
    AlphabeticNotation total = AlphabeticNotation::zero();
    for (SceneObject* o : scene().FindAllWithTag("Fabricator")) {
        Fabricator_Sc* f = o->Get<Fabricator_Sc>();
        if (!f || f->level < 1) continue;
        total = total + PerSpeedSquared(f->needs, f->speed);
    }
    return total;
}

// Works out the amount and leaves the money untouched, passing the amount to the offline screen.
// It relies on offlineDate, which FocusChanged sets when focus is lost.
void Undead_Creation_Sc::CalculateOfflineIncome() {
    if (TutorialPhase() < 29) return;
    // A game that never lost focus has no moment to count from (not thousands of years).
    if (offlineDate == DateTime::MinValue()) return;
    DateTime now = runtime().clock.Now();
    double away = (now - offlineDate).TotalSeconds();
    // Also covers a clock that was set back, where the time away would be negative.
    if (!(away > 0)) return;
    const int before = adsMultiplikator;
    AlphabeticNotation amount =
        offlineDate < bonusDateTimer ? BoostedOfflineIncome(now, away) : [&] {
            // The boost was over when the player left, though the multiplier may still read 2
            // (its tick comes once a second, and a save keeps it): none of the absence is
            // doubled.
            adsMultiplikator = 1;
            return CalculateOverallIncome() * away;
        }();
    // "/S" shows the multiplier the time away ended with.
    if (adsMultiplikator != before) RefreshIncomeText(true);
    // With no fabricator released the amount is zero, and no screen opens.
    if (!(static_cast<double>(amount) > 0)) return;
    SceneObject* gui = Gui();
    if (SceneObject* screen = gui ? GuiChild(*gui, GuiScreen::OfflineIncomeScreen) : nullptr)
        if (auto* offline = screen->Get<Offline_Income_Ui_Sc>()) offline->Show(amount);
}

// The boost ran when the player left: at the multiplier in force up to its end, single after it
// (a boost that ran out a minute in must not double ten days).
AlphabeticNotation Undead_Creation_Sc::BoostedOfflineIncome(DateTime now, double away) {
    if (bonusDateTimer > now) return CalculateOverallIncome() * away;
    double boosted = (bonusDateTimer - offlineDate).TotalSeconds();
    AlphabeticNotation first = CalculateOverallIncome() * boosted;
    // Must stand between the two rate computations. At 10 a second single and 20 boosted, 600
    // seconds away with 60 of them boosted pay 20 × 60 + 10 × 540 = 6600. The multiplier stays at
    // 1 afterwards, and the caller then refreshes "/S".
    adsMultiplikator = 1;
    return first + CalculateOverallIncome() * (away - boosted);
}

void Undead_Creation_Sc::FocusChanged(bool focused) {
    if (!focused) {
        offlineDate = runtime().clock.Now();
        return;
    }
    runtime().log.Info("Trigger");
    CalculateOfflineIncome();
}

void Undead_Creation_Sc::PerFrame() {
    Runtime& rt = runtime();
    double now = rt.clock.RealtimeSinceStartup();
    statistics.Played(rt.clock.DeltaTime());
    // At most one tick runs per frame, and lost time is not made up. At 60 frames a second a tick
    // falls on every second frame, since 16.7 ms is too short and 33.3 ms is enough.
    if (now - updateTime > kMovementTick) {
        updateTime = now;
        MovementTick();
    }
    ResearchCheck(now);
    if (bat_ && rt.clock.Now() > batTimer && TutorialPhase() >= 29) bat_->SetActive(true);
    BoostTick(now);
}

void Undead_Creation_Sc::MovementTick() {
    undeadArmy.Tick(*this);
    MoveDeliveryman();
}

// Walks him between two fixed points, one step per movement tick. Arriving within 0.2 units flips
// delivery, the target, his facing and the visible load together; they have to stay in step,
// because delivery alone decides whether an arrival pays.
void Undead_Creation_Sc::MoveDeliveryman() {
    if (!deliveryMan || deliveryMan->level < 1) return;
    SceneObject& man = deliveryMan->object();
    man.localPosition = Vec3::MoveTowards(man.localPosition, deliveryMan->deliverymanTargetLocation,
                                          deliveryMan->speed);
    if (!(Vec3::Distance(man.localPosition, deliveryMan->deliverymanTargetLocation) < 0.2f)) return;
    if (deliveryMan->delivery) {
        // Parts are credited on arrival at the drop point, once per round trip, with the load size
        // he has at that moment.
        parts = SaveBounds::Add(parts, deliveryMan->partsIncome);
        if (partsText) partsText->text = parts.ToString();
        deliveryMan->delivery = false;
        deliveryMan->deliverymanTargetLocation = kPickupPoint;
        man.localRotation = rotation180;
        if (deliverymanLoad_) deliverymanLoad_->SetActive(false);
        if (tutorial && tutorial->phase == 1) tutorial->SetPhase(true);
    } else {
        deliveryMan->delivery = true;
        deliveryMan->deliverymanTargetLocation = kDropPoint;
        man.localRotation = rotation0;
        if (deliverymanLoad_) deliverymanLoad_->SetActive(true);
    }
}

void Undead_Creation_Sc::ResearchCheck(double now) {
    if (!(now - researchTime > kResearchCheck)) return;
    researchTime = now;
    if (!upgradeInProgress) return;
    double left = (upgradeInProgress->upgradeDatetime - runtime().clock.Now()).TotalMinutes();
    // Research counts as finished with a minute or less to go. The value is negative when it ended
    // during an absence, and that completes it too.
    if (left > 1.0) return;
    // Five levels at most, whatever state the research was started from.
    upgradeInProgress->researchLvl = std::min(upgradeInProgress->researchLvl + 1, 5);
    // Reads researchLvl, so it has to follow the increase. The "/S" refresh below then picks up
    // the higher research bonus.
    upgradeInProgress->SetArmour();
    upgradeInProgress = nullptr;
    RefreshIncomeText(true);
}

void Undead_Creation_Sc::BoostTick(double now) {
    if (!(now - adsUpdateTimer > kBoostTick)) return;
    adsUpdateTimer = now;
    TimeSpan left = bonusDateTimer - runtime().clock.Now();
    float minutes = static_cast<float>(left.TotalMinutes());
    int before = adsMultiplikator;
    // The multiplier is derived from the end time at each tick, so extending bonusDateTimer is
    // enough to prolong the boost.
    if (minutes > 0) {
        if (adsTimerText)
            adsTimerText->text =
                std::to_string(left.Hours()) + ":" + std::to_string(left.Minutes());
        adsMultiplikator = 2;
    } else {
        if (adsTimerText) adsTimerText->text = "00:00";
        adsMultiplikator = 1;
    }
    // Refreshing only on a change avoids going over the fabricators every second.
    if (adsMultiplikator != before) RefreshIncomeText(true);
}
