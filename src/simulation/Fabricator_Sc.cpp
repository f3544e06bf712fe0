/*
 * Turns parts into walkers on a timer and works out what a fabricator needs, earns and costs at
 * its level. A row of the per-type table combined with the level gives these amounts; SetType
 * stores them and has to run after a level change, because production reads the stored needs,
 * income and speed. PerFrame spends parts through UpdateFabricator, which hands the walker to the
 * controller, and then sleeps until the next due moment. Stock, money, the boost and the highest
 * released type live in the controller, so fabricators draw on the same parts and unlock one after
 * another.
 */
#include "simulation/Fabricator_Sc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "numbers/LargeNumber.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "simulation/look_Sc.h"

namespace {
constexpr double kE = 2.718281828459045;

// The exponent is level × a float constant in single precision, widened afterwards.
double Grow(int levels, float rate) {
    // Level 100 at 0.05f gives an exponent of 5, so the base is multiplied by about 148.4. Taking
    // the product in double would shift the amounts slightly at many levels.
    float exponent = static_cast<float>(levels) * rate;
    return std::pow(kE, static_cast<double>(exponent));
}

AlphabeticNotation Big(double x) {
    return LargeNumber(x);
}

// Bases written b × 10ⁿ in the table are the double power 10ⁿ times b; 2 × 10ⁿ is
// 10ⁿ + 10ⁿ. Constants marked * in the table are floats, widened (W).
double P(int n) {
    return std::pow(10.0, n);
}
double Two(int n) {
    return P(n) + P(n);
}
// Keeps the rounding of the float: W(3.6f) is 3.5999999046..., so a plain 3.6 in the table would
// give a slightly different price.
double W(float f) {
    return static_cast<double>(f);
}

// Needs, price and income each follow base × e^(level × rate), with the base and the Pow rate
// taken from the same row. The release price is flat and does not depend on the level.
struct TypeRow {
    double needs;
    float needsPow;
    double price;
    float pricePow;
    double income;
    float incomePow;
    double release;
};

// The rows are indexed by type, so their order matters. They are built once, on the first call,
// because std::pow is not a constant expression.
const TypeRow& RowOf(int type) {
    static const TypeRow rows[21] = {
        // any other type
        {1, 0.05f, 1, 0.05f, 1, 0.05f, P(12) * W(3.6f)},
        {10, 0.0583f, 10, 0.0583f, 10, 0.0583f, 0},
        {120, 0.0583f, 160, 0.0583f, 160, 0.0583f, 3000},
        {2970, 0.0583f, 2970, 0.0583f, 2970, 0.0583f, 600000},
        {17280, 0.0583f, 62020, 0.0583f, 62020, 0.0583f, P(6) * 120},
        {P(3) * W(195.744f), 0.0573f, P(3) * W(865.84f), 0.0695f, P(3) * W(865.84f), 0.0658f,
         P(9) * 24},
        {Two(6), 0.0573f, Two(6), 0.0733f, Two(7), 0.0698f, P(12) * W(3.6f)},
        {P(7) * 3, 0.0573f, Two(9), 0.0788f, P(9), 0.075f, P(15) * 24},
        {P(8) * 3, 0.0573f, P(10) * 8, 0.0843f, P(10) * 5, 0.0806f, P(18) * W(9.6f)},
        {P(14) * 9, 0.0573f, P(22) * 3, 0.0583f, Two(22), 0.0545f, P(21) * 30},
        {Two(16), 0.0573f, P(23) * 5, 0.0611f, P(23) * 3, 0.0574f, P(24) * 60},
        {Two(17), 0.0573f, P(25), 0.0639f, P(24) * 5, 0.0604f, P(27) * 120},
        {P(18) * 4, 0.0573f, P(26) * 3, 0.0667f, P(26), 0.063f, P(30) * 24},
        {P(19) * 6, 0.0573f, P(28), 0.0714f, P(27) * 5, 0.0677f, P(30) * 480},
        {P(21), 0.0573f, P(29) * 9, 0.076f, P(29) * 3, 0.0723f, P(33) * W(9.6f)},
        {Two(22), 0.0573f, P(32), 0.0807f, P(31) * 3, 0.0769f, P(33) * 192},
        {P(23) * 3, 0.0573f, P(34) * 3, 0.0621f, P(33) * 9, 0.0824f, P(36) * 384},
        {P(28) * 9, 0.0573f, P(39) * 5, 0.0658f, P(39) * 3, 0.0621f, P(39) * 5},
        {P(30), 0.0573f, P(41), 0.0639f, P(40) * 6, 0.0602f, P(42) * 200},
        {Two(31), 0.0573f, P(42) * 4, 0.062f, P(42), 0.0583f, P(45) * 800},
        {P(32) * 3, 0.0573f, Two(44), 0.0639f, P(43) * 5, 0.0602f, P(48) * 320},
    };
    // Row 0 catches a type outside 1 to 20, which would otherwise read past the table.
    return rows[type >= 1 && type <= 20 ? type : 0];
}

constexpr const char* kOtherPath = "Undead Parts/BodyParts/Other";
constexpr float kProgressRefresh = 0.25f;  // seconds between looks at the upgrade marker
}  // namespace

// Looks up the collaborators once and keeps the pointers. One that is not found stays null, so the
// methods below test before use. The child numbers are a contract with the scene: reordering the
// children would attach the wrong marker.
void Fabricator_Sc::Created() {
    Scene& s = scene();
    if (SceneObject* main = s.Find("Main")) undeadArmy = main->Get<Undead_Creation_Sc>();
    if (SceneObject* p = s.Find("Parts Text")) partsText = p->Get<TextLabel>();
    look = object().Get<look_Sc>();
    const auto& blank = runtime().resources.LoadAll(kOtherPath);
    // The first blank sprite fills the unused armour slots; without one, a default Sprite does.
    empty = blank.empty() ? Sprite{} : blank.front();
    armour.fill(empty);

    SceneObject& o = object();
    if (SceneObject* c = o.Child(1)) levelLabel_ = c->Get<TextLabel>();
    needsMarker_ = o.Child(2);
    releaseMarker_ = o.Child(3);
    lockMarker_ = o.Child(4);
    upgradeMarker_ = o.Child(5);
    if (SceneObject* machine = o.Child(0)) machinePulse_ = machine->Get<Pulse>();
    if (SceneObject* gui = s.Find("GUI")) {
        hud_ = gui->Get<HUD_UI>();
        if (SceneObject* screen = GuiChild(*gui, GuiScreen::FabricatorScreen))
            fabricatorScreen_ = screen->Get<Fabricator_UI_Sc>();
    }
}

void Fabricator_Sc::FirstFrame() {
    // Counting starts here, so the first walker comes a full interval after the first frame.
    updateTime = runtime().clock.RealtimeSinceStartup();
    SetType();
    SetArmour();
}

void Fabricator_Sc::PerFrame() {
    double now = runtime().clock.RealtimeSinceStartup();
    // Higher types work more slowly: type 5 at level 30 has speed 2.0 and waits 2.0 + 0.3 × 5 =
    // 3.5 seconds. SleepUntilDue repeats this formula, and the two must change together.
    float interval = speed + 0.3f * static_cast<float>(type);
    if (now - updateTime > interval) {
        // Restarts from now rather than from the due time, so a long pause yields one step and not
        // a burst of missed ones.
        updateTime = now;
        UpdateFabricator(true);
    }
    ShowProgress(now);
    SleepUntilDue();
}

void Fabricator_Sc::SleepUntilDue() {
    // Nothing happens before the next production step or marker look; what moves them, or
    // must show at once, wakes the fabricator. Due a millisecond early, so that rounding never
    // makes a step late.
    constexpr double kEarly = 1e-3;
    double due = updateTime + static_cast<double>(speed + 0.3f * static_cast<float>(type));
    // The same two conditions guard the marker look in ShowProgress. Without them progressTime_
    // would never advance there, and its stale value would keep the due time in the past and the
    // fabricator awake.
    if (upgradeMarker_ && undeadArmy) due = std::min(due, progressTime_ + kProgressRefresh);
    SleepUntil(due - kEarly);
}

void Fabricator_Sc::ShowProgress(double now) {
    // shownLevel_ starts at -1, so the first look after loading only records the level; the
    // machine bumps for rises seen after that.
    if (shownLevel_ >= 0 && level > shownLevel_ && machinePulse_) machinePulse_->Play();
    shownLevel_ = level;
    if (!upgradeMarker_ || !undeadArmy || !(now - progressTime_ > kProgressRefresh)) return;
    progressTime_ = now;
    // The reach test comes before the price, so the price is not computed for levels beyond
    // MaxLevel. Money exactly equal to the price does not count as affordable.
    bool affordable = level >= 1 && NextLevelsInReach() &&
                      static_cast<double>(undeadArmy->income - GetNextPrice()) > 0;
    if (upgradeMarker_->ActiveSelf() != affordable) upgradeMarker_->SetActive(affordable);
}

void Fabricator_Sc::Tapped() {
    // Without a HUD there is no lock to respect.
    if (hud_) {
        if (hud_->disableUIClick) return;
        // Taken before the screen opens, so a second tap finds the lock set and returns.
        hud_->disableUIClick = true;
    }
    if (fabricatorScreen_) fabricatorScreen_->Show(this);
}

double Fabricator_Sc::GetBaseNeedsValue() const {
    return RowOf(type).needs;
}
double Fabricator_Sc::GetPowNeedsValue() const {
    return RowOf(type).needsPow;
}
double Fabricator_Sc::GetBasePriceValue() const {
    return RowOf(type).price;
}
double Fabricator_Sc::GetPowPriceValue() const {
    return RowOf(type).pricePow;
}
double Fabricator_Sc::GetBaseIncomeValue() const {
    return RowOf(type).income;
}
double Fabricator_Sc::GetPowIncomeValue() const {
    return RowOf(type).incomePow;
}

int Fabricator_Sc::GetUpgradeValue(int upgrade) {
    switch (upgrade) {
        case 1:
            return 10;
        case 2:
            return 100;
        case 3:
            return 250;
        case 4:
            return 400;
        case 5:
            return 600;
        default:
            return 1;
    }
}

float Fabricator_Sc::GetUpgradeBonusValue(int upgrade) {
    switch (upgrade) {
        case 1:
            return 25;
        case 2:
            return 60;
        case 3:
            return 140;
        case 4:
            return 320;
        case 5:
            return 750;
        default:
            return 1;
    }
}

// B ÷ 100 in single precision: research level 0 gives 0.01f, so income is ×1.01.
float Fabricator_Sc::ResearchFactor() const {
    return GetUpgradeBonusValue(researchLvl) / 100.0f;
}

// The boost multiplies the base amount before the research bonus is added. With boost 2 and
// research level 2 the result is 2 × 1.6 = 3.2 times the row's amount for this level. Callers that
// change adsMultiplikator have to call this again, since income is a stored value.
void Fabricator_Sc::CalculateIncome() {
    const TypeRow& row = RowOf(type);
    int boost = undeadArmy ? undeadArmy->adsMultiplikator : 1;
    AlphabeticNotation x =
        Big(row.income * Grow(level, row.incomePow) * static_cast<double>(boost));
    income = x + x * static_cast<double>(ResearchFactor());
    // Keeps a walker worth at least something when the computed amount comes out as zero.
    if (static_cast<double>(income) == 0) income = 1.0;
}

// Previews the income after buying multiplikator levels with the present research bonus. It does
// not include adsMultiplikator, which the stored income does.
AlphabeticNotation Fabricator_Sc::GetNextIncome() const {
    const TypeRow& row = RowOf(type);
    AlphabeticNotation x = Big(row.income * Grow(level + multiplikator, row.incomePow));
    return x + x * static_cast<double>(ResearchFactor());
}

AlphabeticNotation Fabricator_Sc::GetNextNeeds() const {
    const TypeRow& row = RowOf(type);
    return Big(row.needs * Grow(level + multiplikator, row.needsPow));
}

// Sums the price of each single level bought: at level 3 with multiplikator 10 it adds levels 4 to
// 13. The level being left is not charged again.
AlphabeticNotation Fabricator_Sc::GetNextPrice() const {
    // A function of type, multiplikator and level alone; the marker and the screens ask for
    // it several times a second, and each level costs a power.
    NextPrice& memo = nextPrice_;
    // All three inputs have to match, so a changed level or multiplikator needs no explicit
    // invalidation. The memo is mutable because the method is const.
    if (memo.valid && memo.type == type && memo.multiplikator == multiplikator &&
        memo.level == level)
        return memo.price;
    const TypeRow& row = RowOf(type);
    AlphabeticNotation total = AlphabeticNotation::zero();
    for (int i = 1; i <= multiplikator; ++i)
        total = total + AlphabeticNotation(row.price * Grow(level + i, row.pricePow));
    memo = {true, type, multiplikator, level, total};
    return total;
}

AlphabeticNotation Fabricator_Sc::GetReleasePrice() const {
    return Big(RowOf(type).release);
}

// The limits are exclusive: level 25 still takes 2.2 seconds and level 26 takes 2.0. The tests
// must run from the highest limit down, or a high level would stop at a slower tier.
float Fabricator_Sc::SpeedOfLevel(int level) {
    if (level > 1000) return 1.0f;
    if (level > 500) return 1.2f;
    if (level > 250) return 1.4f;
    if (level > 100) return 1.6f;
    if (level > 50) return 1.8f;
    if (level > 25) return 2.0f;
    return 2.2f;
}

// Stores the interval instead of returning it. Code that changes the level has to come through
// here or SetType for the timer to follow.
void Fabricator_Sc::GetSpeed() {
    speed = SpeedOfLevel(level);
    Wake();  // the next step moves, and a level bought (SetType) bumps the machine at once
}

float Fabricator_Sc::GetNextSpeed() const {
    return SpeedOfLevel(level + multiplikator);
}

// Fills needs and, while locked, releasePrice before the closing UpdateFabricator, which compares
// both with the controller's stock and money. Passing false there refreshes the markers without
// producing a walker, so it can be called at any time.
void Fabricator_Sc::SetType() {
    CalculateIncome();
    const TypeRow& row = RowOf(type);
    needs = Big(row.needs * Grow(level, row.needsPow));
    // A zero here would let walkers be made without using up parts.
    if (static_cast<double>(needs) == 0) needs = 1.0;
    GetSpeed();
    if (level >= 1) {
        if (levelLabel_) levelLabel_->text = std::to_string(level);
    } else {
        releasePrice = GetReleasePrice();
    }
    if (look) look->SetLook(type);
    UpdateFabricator(false);
}

// Types are released in order: with higestFabLvl 4 only type 5 qualifies, and type 6 stays locked
// however much money there is.
bool Fabricator_Sc::NextInLine() const {
    return undeadArmy && type == undeadArmy->higestFabLvl + 1;
}

// A released fabricator works from parts, a locked one from money. Each step makes at most one
// walker, even when the stock would cover several.
void Fabricator_Sc::UpdateFabricator(bool createUndead) {
    auto show = [](SceneObject* marker, bool on) {
        if (marker) marker->SetActive(on);
    };
    if (level >= 1) {
        show(releaseMarker_, false);
        show(lockMarker_, false);
        if (!undeadArmy) return;
        // Raising the mark here is what puts the next type in line. It only goes up, so the order
        // in which fabricators run does not matter.
        if (undeadArmy->higestFabLvl < type) undeadArmy->higestFabLvl = type;
        // Equality never counts as enough: a stock equal to needs produces nothing.
        if (static_cast<double>(undeadArmy->parts - needs) > 0) {
            show(needsMarker_, false);
            if (createUndead) {
                undeadArmy->CreateUndead(type, income, look, armour);
                // Taken even when the walker was cashed in at once for want of an object.
                undeadArmy->parts = undeadArmy->parts - needs;
                if (partsText) partsText->text = undeadArmy->parts.ToString();
            }
        } else {
            show(needsMarker_, true);
        }
        return;
    }
    bool next = NextInLine();
    bool affordable = undeadArmy && static_cast<double>(undeadArmy->income - releasePrice) > 0;
    // Only the next type in line shows its price; later ones leave the label as it was.
    if (next && levelLabel_) levelLabel_->text = releasePrice.ToString();
    // Exactly one of the two markers is on while locked. For type 1, whose release price is 0, the
    // release marker still needs money above zero.
    show(releaseMarker_, next && affordable);
    show(lockMarker_, !(next && affordable));
}

void Fabricator_Sc::SetArmour() {
    Wake();  // a research level done
    // Clearing first matters because a case fills only its own entries; the others would keep
    // sprites from an earlier call.
    armour.fill(empty);
    Resources& res = runtime().resources;
    // The type number ends the resource path: type 7 loads "Equipment/Armour/7".
    std::string suffix = std::to_string(type);
    // Takes sprites 0..count-1 of path into armour from entry `first` on; a missing
    // sprite leaves its entry and the rest empty.
    auto take = [&](const std::string& path, size_t first, size_t count) {
        const std::vector<Sprite>& sprites = res.LoadAll(path + suffix);
        for (size_t i = 0; i < count && i < sprites.size(); ++i) armour[first + i] = sprites[i];
    };
    // Each level shows at least what the one before did: 7, 10, then all 12 armour slots, then the
    // helmet in entry 12 and the weapon in entry 13. Level 0 leaves the whole set blank.
    switch (researchLvl) {
        case 1:
            take("Equipment/Armour/", 0, 7);
            break;
        case 2:
            take("Equipment/Armour/", 0, 10);
            break;
        case 3:
            take("Equipment/Armour/", 0, 12);
            break;
        case 4:
            take("Equipment/Armour/", 0, 12);
            take("Equipment/Helmet/", 12, 1);
            break;
        case 5:
            take("Equipment/Armour/", 0, 12);
            take("Equipment/Helmet/", 12, 1);
            take("Equipment/Weapons/", 13, 1);
            break;
        default:
            break;
    }
}
