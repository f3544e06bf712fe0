/*
 * Checks fabricators at three depths: in the running main scene, as bare objects for their number
 * tables, and in a small scene with made-up sprites for the armour. In the main scene a released
 * fabricator waits out its interval, takes its needs from the shared parts stock and sends a
 * walker into the army, or has the walker's income credited at once. The markers over each
 * fabricator depend on the shared parts and income totals and on how far the player has released
 * the row, so tests that change those totals call UpdateFabricator before looking again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MainSceneFixture.h"
#include "screens/Fabricator_UI_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/Settings_UI_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/FixtureAssets.h"
#include "simulation/ObjectPool.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"
#include "simulation/look_Sc.h"

namespace {

// Compares the stored pair exactly. Comparing ToString() would hide small differences, because the
// displayed text drops most digits.
void ExpectSame(AlphabeticNotation a, AlphabeticNotation b) {
    EXPECT_EQ(a.coefficient, b.coefficient);
    EXPECT_EQ(a.magnitude, b.magnitude);
}

// ---------------------------------------------------------------- through the main scene

class FabricatorSceneTest : public MainSceneFixture {
protected:
    Undead_Creation_Sc& main() { return Get<Undead_Creation_Sc>("Main"); }
    Fabricator_Sc& Fab(int type) {
        return Get<Fabricator_Sc>("Fabricators/Fabricator " + std::to_string(type));
    }
    // Child 1 is the label, child 2 the needs marker, child 3 the release marker and child 4 the
    // lock.
    bool Shown(int type, size_t child) { return Fab(type).object().Child(child)->ActiveSelf(); }
    std::string Label(int type) { return Fab(type).object().Child(1)->Get<TextLabel>()->text; }
};

TEST_F(FabricatorSceneTest, Type1AtLevel1RaisesAWalkerEvery2Point5SecondsAndPaysItsNeeds) {
    Fab(1).level = 1;
    main().parts = 100.0;
    Frame();
    Fabricator_Sc& f = Fab(1);
    EXPECT_NEAR(static_cast<double>(f.income), 10 * std::exp(0.0583) * 1.01, 1e-6);  // 10.706
    EXPECT_NEAR(static_cast<double>(f.needs), 10 * std::exp(0.0583), 1e-6);          // 10.600
    EXPECT_EQ(f.speed, 2.2f);

    // The wait is the speed of 2.2 s plus 0.3 s for type 1. The two runs stop just before and just
    // after 2.5 s, so a change in the frame length can move the result across that edge.
    Run(2.48);  // 2.497 s since its first frame
    EXPECT_TRUE(main().undeadArmy.empty());
    Run(0.05);
    ASSERT_EQ(main().undeadArmy.size(), 1u);
    EXPECT_EQ(main().undeadArmy[0]->type, 1);
    ExpectSame(main().undeadArmy[0]->income, f.income);
    // One walker costs one payment: 100 less about 10.6 leaves about 89.4.
    ExpectSame(main().parts, AlphabeticNotation(100.0) - f.needs);
    EXPECT_EQ(Get<TextLabel>(GuiPath(GuiScreen::Hud) + "/Top Bar/Parts Text").text,
              main().parts.ToString());
}

TEST_F(FabricatorSceneTest, Type20WaitsSpeedPlus6Seconds) {
    Fab(20).level = 1;
    // A stock this large keeps the needs from being the reason that no walker appears.
    main().parts = 1e40;
    Frame();
    // The wait is 2.2 + 6 = 8.2 s. With the first frame counted, this run stops at about 8.197 s.
    Run(8.18);
    EXPECT_TRUE(main().undeadArmy.empty());
    Run(0.05);
    EXPECT_EQ(main().undeadArmy.size(), 1u);
}

TEST_F(FabricatorSceneTest, AStockEqualToNeedsProducesNothing) {
    Fab(1).level = 1;
    Frame();
    // The stock is set after the first frame, when needs has its value for level 1. Production
    // asks for more than the needs, so an equal stock is left untouched and the marker stays on.
    main().parts = Fab(1).needs;
    Run(3);
    EXPECT_TRUE(main().undeadArmy.empty());
    ExpectSame(main().parts, Fab(1).needs);
    EXPECT_TRUE(Shown(1, 2));  // needs marker
}

TEST_F(FabricatorSceneTest, PartsAreTakenEvenWhenTheWalkerIsCashedInAtOnce) {
    Fab(1).level = 1;
    main().parts = 100.0;
    Frame();
    // Army limit 0 and another type's turn: the pool gives none.
    Get<Settings_UI_Sc>(GuiPath(GuiScreen::SettingsScreen)).maxZombies = 0;
    Get<ObjectPool>("Pool").typeCount = 2;
    Run(2.6);
    // The pool still holds walkers, so it is the limit and the turn that refuse one, not an empty
    // pool.
    EXPECT_FALSE(Get<ObjectPool>("Pool").pooledObjects.empty());
    EXPECT_TRUE(main().undeadArmy.empty());
    // The total started at zero, so it now equals the income of the single walker that was never
    // sent out.
    ExpectSame(main().income, Fab(1).income);
    ExpectSame(main().parts, AlphabeticNotation(100.0) - Fab(1).needs);
}

TEST_F(FabricatorSceneTest, MarkersShowLockedNextInLineAffordableAndReleased) {
    Fab(1).level = 1;
    Frame();
    EXPECT_EQ(main().higestFabLvl, 1);
    // Released, parts 0: needs marker only, the level in the label.
    EXPECT_TRUE(Shown(1, 2));
    EXPECT_FALSE(Shown(1, 3));
    EXPECT_FALSE(Shown(1, 4));
    EXPECT_EQ(Label(1), "1");
    // Next in line, not affordable: its price and the lock.
    EXPECT_EQ(Label(2), Fab(2).releasePrice.ToString());
    EXPECT_FALSE(Shown(2, 3));
    EXPECT_TRUE(Shown(2, 4));
    // Not next in line: the lock and no price.
    EXPECT_EQ(Label(3), "");
    EXPECT_FALSE(Shown(3, 3));
    EXPECT_TRUE(Shown(3, 4));

    main().income = 3001.0;  // above type 2's 3000
    main().parts = 100.0;
    // The totals were changed directly, so the markers are stale until each fabricator is
    // refreshed. The argument false asks for the refresh without a production step.
    Fab(2).UpdateFabricator(false);
    Fab(3).UpdateFabricator(false);
    Fab(1).UpdateFabricator(false);
    EXPECT_TRUE(Shown(2, 3));
    EXPECT_FALSE(Shown(2, 4));
    EXPECT_FALSE(Shown(3, 3));               // affordable is not enough
    EXPECT_FALSE(Shown(1, 2));               // parts above needs
    EXPECT_TRUE(main().undeadArmy.empty());  // a refresh raises nothing
}

// Type 1 has a release price of 0, and the income total must be above the price, not equal to it.
// At a total of 0 the lock therefore stays, and 0.01 is enough to swap it for the release marker.
TEST_F(FabricatorSceneTest, Type1ShowsItsReleaseMarkerOnlyWhileTheIncomeTotalIsAbove0) {
    Frame();
    EXPECT_EQ(Label(1), AlphabeticNotation(0.0).ToString());
    EXPECT_FALSE(Shown(1, 3));
    EXPECT_TRUE(Shown(1, 4));
    main().income = 0.01;
    Fab(1).UpdateFabricator(false);
    EXPECT_TRUE(Shown(1, 3));
    EXPECT_FALSE(Shown(1, 4));
}

TEST_F(FabricatorSceneTest, ATapOpensTheFabricatorScreenOnlyWhileTheClickLockIsClear) {
    Fab(1).level = 1;
    Fab(2).level = 1;
    Frame();
    auto& hud = Get<HUD_UI>("GUI");
    auto& screen = Get<Fabricator_UI_Sc>(GuiPath(GuiScreen::FabricatorScreen));
    scene().Tap(Fab(1).object());
    Frame();
    EXPECT_TRUE(hud.disableUIClick);
    EXPECT_EQ(screen.undead, &Fab(1));
    EXPECT_TRUE(screen.object().ActiveSelf());

    // Hiding the object directly does not clear disableUIClick, so the second tap must be ignored:
    // the screen stays hidden and still points at fabricator 1.
    screen.object().SetActive(false);  // the lock stays set
    scene().Tap(Fab(2).object());
    Frame();
    EXPECT_EQ(screen.undead, &Fab(1));
    EXPECT_FALSE(screen.object().ActiveSelf());
}

TEST_F(FabricatorSceneTest, TheBoostMultipliesTheIncome) {
    Fab(1).level = 1;
    Frame();
    AlphabeticNotation single = Fab(1).income;
    main().adsMultiplikator = 2;
    // The multiplier is a factor inside CalculateIncome, so income has to be computed again after
    // adsMultiplikator changes.
    Fab(1).CalculateIncome();
    EXPECT_DOUBLE_EQ(static_cast<double>(Fab(1).income), 2 * static_cast<double>(single));
}

// ---------------------------------------------------------------- the tables, standalone

struct SpeedCase {
    int level;
    float speed;
};
// The threshold level itself keeps the slower value: 25 gives 2.2 and 26 gives 2.0. A smaller
// speed is a shorter interval, so higher levels produce more often.
TEST(FabricatorTables, SpeedChangesAtTheLevelThresholds) {
    const SpeedCase cases[] = {{0, 2.2f},   {25, 2.2f},   {26, 2.0f},  {50, 2.0f},  {51, 1.8f},
                               {100, 1.8f}, {101, 1.6f},  {250, 1.6f}, {251, 1.4f}, {500, 1.4f},
                               {501, 1.2f}, {1000, 1.2f}, {1001, 1.0f}};
    for (const SpeedCase& c : cases) {
        Fabricator_Sc f;
        f.level = c.level;
        // GetSpeed stores its result in the speed field, which is what the check reads.
        f.GetSpeed();
        EXPECT_EQ(f.speed, c.speed) << "level " << c.level;
    }
    Fabricator_Sc f;
    f.level = 20;
    f.multiplikator = 10;
    // Level 20 plus 10 is 30, inside the tier from 26 to 50. Unlike the delivery man's
    // GetNextSpeed, this one returns the plain speed value.
    EXPECT_EQ(f.GetNextSpeed(), 2.0f);
}

struct ResearchCase {
    int research, levelNeeded;
    float bonus;
};
// The bonus is a percentage and the first value is the fabricator level that research step asks
// for. Research levels outside 1 to 5 fall back to 1 for both.
TEST(FabricatorTables, ResearchTable) {
    const ResearchCase cases[] = {{-1, 1, 1},    {0, 1, 1},     {1, 10, 25},   {2, 100, 60},
                                  {3, 250, 140}, {4, 400, 320}, {5, 600, 750}, {6, 1, 1}};
    for (const ResearchCase& c : cases) {
        EXPECT_EQ(Fabricator_Sc::GetUpgradeValue(c.research), c.levelNeeded) << c.research;
        EXPECT_EQ(Fabricator_Sc::GetUpgradeBonusValue(c.research), c.bonus) << c.research;
    }
}

// The factor is 1 + bonus / 100, and a new research level replaces the former bonus instead of
// adding to it: level 1 gives 1.25, not 1.26.
TEST(FabricatorTables, ResearchLevel0Gives1PercentAndLevel1Gives25) {
    Fabricator_Sc f;
    f.type = 1;
    f.level = 1;
    f.CalculateIncome();
    double base = 10 * std::exp(static_cast<double>(0.0583f));
    EXPECT_NEAR(static_cast<double>(f.income) / base, 1.01, 1e-7);
    f.researchLvl = 1;
    f.CalculateIncome();
    EXPECT_NEAR(static_cast<double>(f.income) / base, 1.25, 1e-7);
}

struct TypeCase {
    int type;
    double baseNeeds, powNeeds, basePrice, powPrice, baseIncome, powIncome, release;
};
// The constants are single-precision values widened to double, so 0.0583 is really
// 0.05829999968409538. Writing them as double literals would shift every derived price and income
// slightly. Types 0 and 21 lie outside the table and get base 1, exponent 0.05 and the same
// release price as type 6.
TEST(FabricatorTables, PerTypeConstantsAreWidenedFloats) {
    const TypeCase cases[] = {
        {1, 10, 0.05829999968409538, 10, 0.05829999968409538, 10, 0.05829999968409538, 0},
        {5, 195744.00329589844, 0.05730000138282776, 865840.0268554688, 0.0695f, 865840.0268554688,
         0.0658f, 24e9},
        {6, 2e6, 0.0573f, 2e6, 0.0733f, 2e7, 0.0698f, 3.5999999046325684e12},
        {8, 3e8, 0.0573f, 8e10, 0.0843f, 5e10, 0.0806f, 9.600000381469727e18},
        {17, 9e28, 0.0573f, 5e39, 0.0658f, 3e39, 0.0621f, 5e39},
        {0, 1, 0.05000000074505806, 1, 0.05000000074505806, 1, 0.05000000074505806,
         3.5999999046325684e12},
        {21, 1, 0.05f, 1, 0.05f, 1, 0.05f, 3.5999999046325684e12},
    };
    for (const TypeCase& c : cases) {
        Fabricator_Sc f;
        f.type = c.type;
        SCOPED_TRACE("type " + std::to_string(c.type));
        EXPECT_DOUBLE_EQ(f.GetBaseNeedsValue(), c.baseNeeds);
        EXPECT_EQ(f.GetPowNeedsValue(), c.powNeeds);
        EXPECT_DOUBLE_EQ(f.GetBasePriceValue(), c.basePrice);
        EXPECT_EQ(f.GetPowPriceValue(), c.powPrice);
        EXPECT_DOUBLE_EQ(f.GetBaseIncomeValue(), c.baseIncome);
        EXPECT_EQ(f.GetPowIncomeValue(), c.powIncome);
        EXPECT_DOUBLE_EQ(static_cast<double>(f.GetReleasePrice()), c.release);
    }
}

TEST(FabricatorTables, TenLevelsCostTheSumOfTenSingleLevels) {
    Fabricator_Sc ten;
    ten.type = 3;
    ten.level = 7;
    ten.multiplikator = 10;
    AlphabeticNotation sum = AlphabeticNotation::zero();
    for (int i = 1; i <= 10; ++i) {
        Fabricator_Sc one;
        one.type = 3;
        // The ten purchases start from levels 7 to 16, each priced with a fresh object's own
        // multiplikator.
        one.level = 7 + i - 1;
        sum = sum + one.GetNextPrice();
    }
    // The match is exact, so the order of adding matters: floating-point sums taken in another
    // order can differ in their last digits.
    ExpectSame(ten.GetNextPrice(), sum);
    ten.multiplikator = 0;
    EXPECT_TRUE(ten.GetNextPrice().isZero());
}

TEST(FabricatorTables, NextValuesLookMultiplikatorLevelsAhead) {
    Fabricator_Sc f;
    f.type = 2;
    f.level = 4;
    f.multiplikator = 3;
    // Level 4 plus 3 is 7, and exp(7 × 0.0583) is about 1.504. That makes the needs about 180.5
    // and the income, with the 1 percent of research level 0, about 243.0. The product is formed
    // in single precision first, which the tight tolerance on the needs depends on.
    double grow = std::exp(static_cast<double>(7.0f * 0.0583f));
    EXPECT_NEAR(static_cast<double>(f.GetNextNeeds()) / (120 * grow), 1, 1e-12);
    EXPECT_NEAR(static_cast<double>(f.GetNextIncome()) / (160 * grow * 1.01), 1, 1e-7);
}

// ---------------------------------------------------------------- armour, on fixture sprites

struct ArmourCase {
    int research;
    size_t armourFilled;
    bool helmet, weapon;
};
// Research adds pieces step by step: 7, 10, then all 12 armour entries, then the helmet and last
// the weapon. One fabricator goes through all the cases, so research 6 coming after 5 also shows
// that SetArmour blanks entries filled by an earlier call.
TEST(FabricatorArmour, ResearchLevelsDressMoreOfTheArmour) {
    FixtureAssets assets;
    assets.Add("Undead Parts/BodyParts/Other", 1);
    assets.Add("Equipment/Armour/7", 12);
    assets.Add("Equipment/Helmet/7", 1);
    assets.Add("Equipment/Weapons/7", 1);
    FixtureScene s(assets);
    Fabricator_Sc& f = s.scene.CreateObject("Fabricator 7").Add<Fabricator_Sc>();
    f.type = 7;
    s.scene.Awake();
    const Sprite blank{"Undead Parts/BodyParts/Other/0"};
    ASSERT_EQ(f.empty, blank);

    const ArmourCase cases[] = {{0, 0, false, false},  {1, 7, false, false}, {2, 10, false, false},
                                {3, 12, false, false}, {4, 12, true, false}, {5, 12, true, true},
                                {6, 0, false, false}};
    for (const ArmourCase& c : cases) {
        SCOPED_TRACE("research " + std::to_string(c.research));
        f.researchLvl = c.research;
        f.SetArmour();
        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ(f.armour[i], i < c.armourFilled
                                       ? Sprite{"Equipment/Armour/7/" + std::to_string(i)}
                                       : blank)
                << "entry " << i;
        // The helmet has the fixed entry 12 and the weapon 13, after the twelve armour pieces.
        EXPECT_EQ(f.armour[12], c.helmet ? Sprite{"Equipment/Helmet/7/0"} : blank);
        EXPECT_EQ(f.armour[13], c.weapon ? Sprite{"Equipment/Weapons/7/0"} : blank);
    }
}

TEST(FabricatorArmour, MissingSpritesLeaveTheirEntriesEmpty) {
    FixtureAssets assets;
    assets.Add("Undead Parts/BodyParts/Other", 1);
    assets.Add("Equipment/Armour/3", 8);
    assets.Add("Equipment/Weapons/3", 1);  // and no helmet at all
    FixtureScene s(assets);
    Fabricator_Sc& f = s.scene.CreateObject("Fabricator 3").Add<Fabricator_Sc>();
    f.type = 3;
    s.scene.Awake();
    f.researchLvl = 5;
    f.SetArmour();
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(f.armour[i].Path(), "Equipment/Armour/3/" + std::to_string(i));
    // The range runs to entry 12, so it covers the four absent armour pieces and the absent
    // helmet. The weapon keeps entry 13 and does not move up into the gap.
    for (size_t i = 8; i < 13; ++i) EXPECT_EQ(f.armour[i], f.empty) << "entry " << i;
    EXPECT_EQ(f.armour[13].Path(), "Equipment/Weapons/3/0");
}

}  // namespace
