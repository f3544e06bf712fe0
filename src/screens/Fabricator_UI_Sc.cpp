/*
 * Draws one screen for whichever fabricator Show last received and carries out its purchases. The
 * buttons, the research panel and the timed refresh act on that fabricator through undead, while
 * income, skulls and the single running research live in the controller undeadArmy. Level
 * purchases and multiplier changes go back through Show, which recomputes the marker position
 * currentNextX before the price label and BuyOne rely on it. Research starts in BuyresearchUpgrade
 * and can be ended early with skulls in BuySpeedUp or shortened by a video, whose result arrives
 * later in Finished.
 */
#include "screens/Fabricator_UI_Sc.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "bonuses/RewardedVideoLink.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/HUD_UI.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/look_Sc.h"

namespace {
// The panel shows whole minutes, so a redraw every 30 seconds keeps up with the countdown.
constexpr float kResearchRefresh = 30.0f;
constexpr float kPriceRefresh = 0.3f;
constexpr size_t kSlots = 5;
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kFaded{255, 255, 255, 125};
constexpr Color32 kDone{248, 117, 0, 255};

// Truncated toward zero; a date far off (an unset one) must not overflow the int.
int WholeMinutes(double minutes) {
    // Converting a double outside the int range is undefined, so the clamp comes before the cast.
    // 59.9 gives 59 and -0.5 gives 0.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(minutes), lo, hi));
}

Color32 Tint(const std::array<float, 3>& rgb) {
    // Components are on a 0 to 255 scale, not 0 to 1; the fraction is dropped, so 200.7 becomes
    // 200.
    auto byte = [](float v) { return static_cast<unsigned char>(static_cast<int>(v)); };
    return {byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), 255};
}
}  // namespace

Fabricator_UI_Sc::~Fabricator_UI_Sc() {
    // Does nothing after Destroyed, which has already unregistered and cleared the pointer.
    if (listening_.video) listening_.video->RemoveListener(*this);
}

// ---------------------------------------------------------------- lifecycle

void Fabricator_UI_Sc::Created() {
    if (SceneObject* gui = scene().Find("GUI")) hud_ = gui->Get<HUD_UI>();
    if (SceneObject* o = scene().Find("Click Sound")) click_ = o->Get<AudioSource>();
}

void Fabricator_UI_Sc::Activated() {
    // The registration doubles as the mark of a first activation: reopening the screen neither
    // adds the listener twice nor restarts the refresh timer.
    if (listening_.video) return;
    FindController();
    updateTime = runtime().clock.RealtimeSinceStartup();
    Listen();
}

void Fabricator_UI_Sc::Listen() {
    RewardedVideo& video = runtime().rewardedVideo;
    if (gameId.empty()) gameId = video.ConfiguredGameId();
    // Registered before Initialize, so whatever the service reports from then on finds this
    // listener.
    video.AddListener(*this);
    listening_.video = &video;
    video.Initialize(gameId, testMode);
}

void Fabricator_UI_Sc::Destroyed() {
    if (listening_.video) listening_.video->RemoveListener(*this);
    listening_.video = nullptr;
}

void Fabricator_UI_Sc::PerFrame() {
    double now = runtime().clock.RealtimeSinceStartup();
    if (now - updateTime > kResearchRefresh) {
        updateTime = now;
        SceneObject* research = At({9});
        // OpenResearchScreen also switches the panel on, so without the ActiveSelf test this timer
        // would pop up a closed panel.
        if (research && research->ActiveSelf()) OpenResearchScreen();
    }
    // Income changes while the screen stands open, so the colour is polled instead of being set
    // once by Show.
    if (now - updateTime2 > kPriceRefresh) {
        updateTime2 = now;
        ColourPrice();
    }
}

// ---------------------------------------------------------------- helpers

SceneObject* Fabricator_UI_Sc::At(std::initializer_list<size_t> path) const {
    // The path lists child indices from this object down: {9, 2, 0} is child 0 of child 2 of child
    // 9.
    return object().ChildAt(path);
}

TextLabel* Fabricator_UI_Sc::Text(std::initializer_list<size_t> path) const {
    SceneObject* o = At(path);
    return o ? o->Get<TextLabel>() : nullptr;
}

Image* Fabricator_UI_Sc::ImageAt(std::initializer_list<size_t> path) const {
    SceneObject* o = At(path);
    return o ? o->Get<Image>() : nullptr;
}

void Fabricator_UI_Sc::SetText(std::initializer_list<size_t> path, const std::string& text) const {
    if (TextLabel* t = Text(path)) t->text = text;
}

void Fabricator_UI_Sc::Click() {
    if (click_) click_->Play();
}

void Fabricator_UI_Sc::FindController() {
    // Show calls this too while the controller is unknown, because releasing a fabricator needs it
    // even if the screen has never been active.
    if (SceneObject* main = scene().Find("Main")) undeadArmy = main->Get<Undead_Creation_Sc>();
}

std::string Fabricator_UI_Sc::GetName(int type) {
    switch (type) {
        case 1:
            return "Old Veteran";
        case 2:
            return "Archer";
        case 3:
            return "The Shield";
        case 4:
            return "Mage";
        case 5:
            return "Skeleton Captain";
        default:
            return "Undead";
    }
}

std::string Fabricator_UI_Sc::ShortestDecimal(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

// ---------------------------------------------------------------- the screen

void Fabricator_UI_Sc::Show(Fabricator_Sc* f) {
    if (!f) return;
    if (!undeadArmy) FindController();
    // Level 0 means not released yet: the tap is an attempt to release it, and undead keeps its
    // former value.
    if (f->level < 1) {
        Release(*f);
        return;
    }
    Click();
    ShowPortrait(*f);
    object().SetActive(true);
    // Must precede the two slider calls, which read undead rather than a parameter.
    undead = f;
    SetText({1, 1}, GetName(f->type) + " Lvl: " + std::to_string(f->level));
    if (SceneObject* multipliers = At({6})) SelectByArgument(*multipliers, f->multiplikator);
    ShowFigures(*f);
    // The sliders come before the label because its text depends on the currentNextX they leave.
    // At the top level it shows the maximum text; with the marker short of 175 it shows the price,
    // such as "x10: " and the amount; at 175 the deliveryman's supply is the limit.
    CalculateNeedsSlider();
    CalculateNextNeedsSlider();
    SetText({7, 3, 0}, !f->NextLevelsInReach()       ? kMaxLevelText
                       : currentNextX < kMarkerRight ? "x" + std::to_string(f->multiplikator) +
                                                           ": " + f->GetNextPrice().ToString()
                                                     : "Delivery man lvl.");
}

// Only the next fabricator in line is released, and only for more than its price. The screen
// stays closed either way.
void Fabricator_UI_Sc::Release(Fabricator_Sc& f) {
    // Income equal to the price is not enough. With higestFabLvl at 2, only type 3 passes.
    if (undeadArmy && static_cast<double>(undeadArmy->income - f.releasePrice) > 0 &&
        f.type == undeadArmy->higestFabLvl + 1) {
        // The screen stays closed, so Exit will not run to clear the click lock; left set, it
        // would keep the head-up buttons dead.
        if (hud_) hud_->disableUIClick = false;
        undeadArmy->income = undeadArmy->income - f.releasePrice;
        ++f.level;
        f.SetType();
        undeadArmy->RefreshIncomeText(true);
        return;
    }
    Tutorial_Sc* tutorial = undeadArmy ? undeadArmy->tutorial : nullptr;
    // In phase 2 the refused tap moves the tutorial on, and the lock is left as it is.
    if (tutorial && tutorial->phase == 2)
        tutorial->SetPhase(true);
    else if (hud_)
        hud_->disableUIClick = false;
}

void Fabricator_UI_Sc::ShowPortrait(const Fabricator_Sc& f) {
    // Without a look the images keep what they showed before.
    if (!f.look) return;
    const look_Sc& look = *f.look;
    if (Image* head = ImageAt({1, 0})) {
        head->sprite = look.head;
        head->color = Tint(look.colors[6]);
    }
    if (Image* eyes = ImageAt({1, 2})) eyes->sprite = look.eyes;
    if (Image* mouth = ImageAt({1, 3})) mouth->sprite = look.mouth;
}

void Fabricator_UI_Sc::ShowFigures(Fabricator_Sc& f) {
    SetText({2, 2, 0}, "Current Needs: " + f.needs.ToString());
    SetText({2, 2, 1}, "Needs nxt. Lvl: " + f.GetNextNeeds().ToString());
    // Runs before the label reads f.income, and is the reason f is not const here.
    f.CalculateIncome();
    // The ad boost is applied to the next-level figure here; without a controller it counts as 1.
    int boost = undeadArmy ? undeadArmy->adsMultiplikator : 1;
    SetText({3, 2, 0}, "Current Income: " + f.income.ToString());
    SetText({3, 2, 1},
            "Income nxt. Lvl: " + (f.GetNextIncome() * static_cast<double>(boost)).ToString());
    SetText({4, 2, 0}, "Current Speed: " + ShortestDecimal(f.speed) + "S");
    SetText({4, 2, 1}, "Speed nxt. Lvl: " + ShortestDecimal(f.GetNextSpeed()) + "S");
}

// Consumption of all released fabricators plus perSecondNeeds, against the deliveryman's
// supply, on the bar from kMarkerLeft (none) to kMarkerRight (all of it or more).
float Fabricator_UI_Sc::NeedsMarkerX(AlphabeticNotation perSecondNeeds) const {
    Deliveryman_Sc* man = undeadArmy ? undeadArmy->deliveryMan : nullptr;
    // With no deliveryman the marker stands at the right end, which BuyOne treats as no supply
    // left.
    if (!man) return kMarkerRight;
    AlphabeticNotation total = undeadArmy->CalculateOverallNeeds() + perSecondNeeds;
    // Parts per trip over seconds per trip: 100 parts every 4 seconds supply 25 a second.
    AlphabeticNotation supply = man->partsIncome / static_cast<double>(man->GetRealSpeed());
    // Needs of 50 against a supply of 100 give 0.5, so x is 0.5 * 440 - 265 = -45. The clamp makes
    // full use land exactly on kMarkerRight, which the "less than" tests on currentNextX depend
    // on.
    double r = std::clamp(static_cast<double>(total / supply), 0.0, 1.0);
    return static_cast<float>(r * (kMarkerRight - kMarkerLeft) + kMarkerLeft);
}

void Fabricator_UI_Sc::CalculateNeedsSlider() {
    if (!undead) return;
    // Needs are counted per work cycle and speed is its length in seconds: needs of 10 at speed 2
    // are 5 a second.
    float reciprocal = 1.0f / undead->speed;
    float x = NeedsMarkerX(undead->needs * static_cast<double>(reciprocal));
    if (SceneObject* marker = At({5, 3})) marker->localPosition = {x, kMarkerY, 0};
}

float Fabricator_UI_Sc::NextNeedsMarkerX(const Fabricator_Sc& f) const {
    float reciprocal = 1.0f / f.speed;
    return NeedsMarkerX(f.GetNextNeeds() * static_cast<double>(reciprocal));
}

void Fabricator_UI_Sc::CalculateNextNeedsSlider() {
    if (!undead) return;
    currentNextX = NextNeedsMarkerX(*undead);
    if (SceneObject* marker = At({5, 4})) marker->localPosition = {currentNextX, kMarkerY, 0};
}

void Fabricator_UI_Sc::SetMultiplikator(int value) {
    if (!undead) return;
    undead->multiplikator = value;
    // Show afterwards redraws the label and markers for the new step and plays the click, so none
    // is played here.
    undead->Wake();
    Show(undead);
}

void Fabricator_UI_Sc::BuyOne() {
    if (!Undead_Creation_Sc::enableInput || !undead || !undeadArmy) return;
    Click();
    Fabricator_Sc& f = *undead;
    AlphabeticNotation& income = undeadArmy->income;
    if (f.level != 0) {
        // Three conditions: levels left to buy, income strictly above the price, and a next-level
        // marker short of the right end.
        if (!f.NextLevelsInReach() || !(static_cast<double>(income - f.GetNextPrice()) > 0) ||
            !(currentNextX < kMarkerRight))
            return;
        // Paid before the level rises, since GetNextPrice is the price from the current level. One
        // payment covers the whole step: with multiplikator 10, level 5 becomes 15.
        income = income - f.GetNextPrice();
        f.level += f.multiplikator;
    } else {
        if (!(static_cast<double>(income - f.releasePrice) > 0)) return;
        income = income - f.releasePrice;
        ++f.level;
    }
    f.SetType();
    // Redraws the figures and renews currentNextX, against which the next purchase is tested.
    Show(&f);
    undeadArmy->RefreshIncomeText(true);
    if (SceneObject* portrait = At({1}))
        if (Pulse* bump = portrait->Get<Pulse>()) bump->Play();  // the bought level shows
}

void Fabricator_UI_Sc::Exit() {
    if (!Undead_Creation_Sc::enableInput) return;
    Click();
    // undead is kept, so a video result arriving after the screen closes is still judged against
    // the last fabricator shown.
    object().SetActive(false);
    if (hud_) hud_->disableUIClick = false;
}

void Fabricator_UI_Sc::ColourPrice() {
    TextLabel* price = Text({7, 3, 0});
    if (!price || !undead || !undeadArmy) return;
    // NextLevelsInReach is asked first, so no price is requested past the top level. The colour
    // follows money and the level cap, not the supply marker.
    bool affordable = undead->NextLevelsInReach() &&
                      static_cast<double>(undeadArmy->income - undead->GetNextPrice()) > 0;
    price->color = affordable ? kAffordable : kTooDear;
}

// ---------------------------------------------------------------- research

double Fabricator_UI_Sc::ResearchHours(int upgrade) {
    static constexpr double hours[5] = {1, 2, 3, 6, 9};
    // Upgrades count from 1 and the array from 0: upgrade 4 takes hours[3], 6 hours.
    return upgrade >= 1 && upgrade <= 5 ? hours[upgrade - 1] : 0;
}

std::string Fabricator_UI_Sc::RemainingTimeText(TimeSpan left) {
    // Exactly 60 minutes still reads "60M"; 60.5 reads "1H:0M".
    if (left.TotalMinutes() > 60)
        return std::to_string(left.Hours()) + "H:" + std::to_string(left.Minutes()) + "M";
    return std::to_string(WholeMinutes(left.TotalMinutes())) + "M";
}

TimeSpan Fabricator_UI_Sc::TimeLeft() const {
    // Negative once the end date has passed; callers that need a floor apply it themselves.
    return undead ? undead->upgradeDatetime - runtime().clock.Now() : TimeSpan{};
}

bool Fabricator_UI_Sc::ResearchRunsOnShown() const {
    // True also guarantees that undead and undeadArmy are set, which BuySpeedUp and Finished rely
    // on when they dereference both.
    return undead && undeadArmy && undeadArmy->upgradeInProgress == undead;
}

void Fabricator_UI_Sc::ShowSpeedUpPanel(bool on) {
    if (SceneObject* panel = At({9, 3})) panel->SetActive(on);
}

void Fabricator_UI_Sc::OpenResearchScreen() {
    if (!Undead_Creation_Sc::enableInput) return;
    if (SceneObject* panel = At({9})) panel->SetActive(true);
    // ShowSlot dereferences both pointers unchecked, so this test must stay ahead of the loop.
    if (!undead || !undeadArmy) return;
    for (size_t k = 0; k < kSlots; ++k) ShowSlot(k);
}

void Fabricator_UI_Sc::TintSlot(size_t k, Color32 iconAndSecond, Color32 button) {
    if (Image* i = ImageAt({9, 2, k})) i->color = button;
    if (Image* i = ImageAt({9, 1, k})) i->color = iconAndSecond;
    if (Image* i = ImageAt({9, 2, k, 1})) i->color = iconAndSecond;
}

void Fabricator_UI_Sc::ShowSlot(size_t k) {
    // Slot k stands for research k + 1, and researchLvl counts finished ones, so the slot equal to
    // researchLvl is next. With researchLvl 2 and a high enough level, slots 0 and 1 are done, 2
    // can be bought, 3 and 4 are faded.
    const Fabricator_Sc& f = *undead;
    const int slot = static_cast<int>(k);
    const int required = Fabricator_Sc::GetUpgradeValue(slot + 1);
    SceneObject* badge = At({9, 2, k, 2});
    if (badge) badge->SetActive(false);
    if (!undeadArmy->upgradeInProgress) ShowSpeedUpPanel(false);
    SceneObject* o = At({9, 2, k});
    Button* button = o ? o->Get<Button>() : nullptr;
    auto enable = [button](bool on) {
        if (button) button->interactable = on;
    };
    std::string text;
    // Tested first, because the running slot would also pass the level test below. It looks faded
    // but stays enabled, so that a tap can lead to the speed-up panel through BuyresearchUpgrade.
    if (undeadArmy->upgradeInProgress == undead && slot == f.researchLvl) {
        enable(true);
        TintSlot(k, kFaded, kFaded);
        text = RemainingTimeText(TimeLeft());
        if (badge) badge->SetActive(true);
    } else if (slot < f.researchLvl) {
        enable(false);
        TintSlot(k, kDone, kWhite);
    } else if (f.level >= required) {
        bool next = slot == f.researchLvl;
        enable(next);
        TintSlot(k, next ? kWhite : kFaded, next ? kWhite : kFaded);
    } else {
        enable(false);
        TintSlot(k, kFaded, kFaded);
        text = "Lvl. " + std::to_string(required);
    }
    // Written even when empty, to clear a countdown or level text from an earlier draw.
    SetText({9, 2, k, 3}, text);
}

void Fabricator_UI_Sc::CloseResearchScreen() {
    if (!Undead_Creation_Sc::enableInput) return;
    if (SceneObject* panel = At({9})) panel->SetActive(false);
    Show(undead);
}

// Starts research n on the shown fabricator, or takes the player to the one research that
// already runs, wherever it is.
void Fabricator_UI_Sc::BuyresearchUpgrade(int upgrade) {
    if (!Undead_Creation_Sc::enableInput || !undeadArmy) return;
    Fabricator_Sc* running = undeadArmy->upgradeInProgress;
    if (!running && undead && undead->researchLvl < 5) {
        DateTime end = runtime().clock.Now() + TimeSpan::FromHours(ResearchHours(upgrade));
        // Researches go strictly in order: with researchLvl 2 only upgrade 3 starts, and other
        // numbers do nothing.
        if (upgrade == undead->researchLvl + 1 &&
            undead->level >= Fabricator_Sc::GetUpgradeValue(upgrade)) {
            undead->upgradeDatetime = end;
            undeadArmy->upgradeInProgress = undead;
            OpenResearchScreen();
        }
        return;
    }
    if (!running) return;
    // Switches undead to the fabricator under research first, so the panels opened next and a
    // skull payment apply to it.
    Show(running);
    OpenResearchScreen();
    ShowSpeedUpResearchScreen();
}

void Fabricator_UI_Sc::ShowSpeedUpResearchScreen() {
    if (!Undead_Creation_Sc::enableInput) return;
    Click();
    ShowSpeedUpPanel(true);
    if (!undead || !undeadArmy) return;
    const Fabricator_Sc& f = *undead;
    const std::vector<Sprite>& icons = runtime().resources.LoadAll("UI");
    // The floor at 0 keeps a negative level from wrapping to a huge index; researchLvl 0 picks
    // icon 1.
    size_t icon = static_cast<size_t>(std::max(f.researchLvl, 0)) + 1;
    if (Image* i = ImageAt({9, 3, 1, 0, 1}); i && icon < icons.size()) i->sprite = icons[icon];
    TimeSpan left = TimeLeft();
    double m = left.TotalMinutes();
    SetText({9, 3, 1, 0, 0}, RemainingTimeText(left));
    // Offers a fifth of the time left: 150 minutes give "-30Min". Finished applies the same
    // formula to the time left when the clip ends.
    SetText({9, 3, 1, 1, 0}, "Watch Ad\n-" + std::to_string(WholeMinutes(m / 100 * 20)) + "Min");
    SetText({9, 3, 1, 2, 0}, "Skip\n" + std::to_string(WholeMinutes(m)) + "(" +
                                 std::to_string(undeadArmy->skulls) + ")");
    // Finished sets researchAds to researchLvl, which hides the button until another research is
    // completed.
    if (SceneObject* watch = At({9, 3, 1, 1})) watch->SetActive(f.researchAds < f.researchLvl);
}

void Fabricator_UI_Sc::CloseSpeedUpResearchScreen() {
    if (!Undead_Creation_Sc::enableInput) return;
    ShowSpeedUpPanel(false);
}

// One skull per whole minute left; an overdue research costs nothing rather than paying out.
int Fabricator_UI_Sc::GetSpeedUpResearchCost() {
    return std::max(0, WholeMinutes(TimeLeft().TotalMinutes()));
}

void Fabricator_UI_Sc::BuySpeedUp() {
    Click();
    // Only the running research can be bought out; anything else would be a free level.
    if (!ResearchRunsOnShown()) return;
    // At least one skull must remain after paying: a cost of 10 needs 11.
    if (!(undeadArmy->skulls - GetSpeedUpResearchCost() >= 1)) return;
    undeadArmy->SpendSkulls(GetSpeedUpResearchCost());
    ++undead->researchLvl;
    undead->SetArmour();
    // Cleared before OpenResearchScreen, or the slots would still draw a running research.
    undeadArmy->upgradeInProgress = nullptr;
    undeadArmy->RefreshIncomeText(true);
    ShowSpeedUpPanel(false);
    OpenResearchScreen();
}

void Fabricator_UI_Sc::ShowRewardedVideo() {
    if (!Undead_Creation_Sc::enableInput) return;
    RewardedVideo& video = runtime().rewardedVideo;
    if (!video.IsReady(myPlacementId)) {
        runtime().log.Info("Rewarded video is not ready at the moment! Please try again later!");
        return;
    }
    // Finished passes this tag to WatchedFor to tell this screen's video from others, so it is set
    // before the clip starts.
    if (undeadArmy) undeadArmy->ad = kAdTag;
    video.Show(myPlacementId);
}

void Fabricator_UI_Sc::Finished(const std::string& /*placementId*/, ShowResult result) {
    if (result == ShowResult::Failed) {
        runtime().log.Warning("The ad did not finish due to an error.");
        return;
    }
    if (!WatchedFor(result, undeadArmy, kAdTag)) return;
    // The research check may have finished it while the clip played: no second level.
    if (!ResearchRunsOnShown()) {
        runtime().log.Info(
            "Research video finished, but no research of the shown fabricator runs.");
        return;
    }
    double m = TimeLeft().TotalMinutes();
    // With 150 minutes left the end moves 30 minutes closer. Fractions of a minute are dropped, so
    // less than 5 minutes left takes nothing off.
    undead->upgradeDatetime =
        undead->upgradeDatetime - TimeSpan::FromMinutes(WholeMinutes(m / 100 * 20));
    undead->researchAds = undead->researchLvl;
    // A fifth off a positive remainder still leaves time, so this is the case of an end date that
    // passed during the clip.
    if (TimeLeft().TotalMinutes() <= 0)
        FinishResearch();
    else
        ShowSpeedUpResearchScreen();
}

// A video that used up the remaining time: no skulls, and the income text waits.
void Fabricator_UI_Sc::FinishResearch() {
    // Relies on the caller having checked ResearchRunsOnShown, since neither pointer is tested
    // here.
    ++undead->researchLvl;
    undead->SetArmour();
    undeadArmy->upgradeInProgress = nullptr;
    ShowSpeedUpPanel(false);
    OpenResearchScreen();
}
