/*
 * Checks the fabricator screen apart from research: buying levels, the needs markers, the texts
 * and portrait, releasing fabricators, and the input gate. Tests set levels, income and supply on
 * the scene's objects, call Show() or another screen method, and compare labels and balances with
 * values worked out here. Show() acts by state: it opens the screen for a released fabricator and
 * tries to buy an unreleased one. Figures are drawn by Show(), so a test that changes them
 * afterwards calls it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "CaseName.h"
#include "screens/FabricatorScreenFixture.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/look_Sc.h"

namespace {

class FabricatorScreenTest : public FabricatorScreenFixture {
protected:
    // Fabricator 1 released at `level`, plenty of supply, so that only money limits purchases.
    void Open(int level, double income = 1e6) {
        Fab(1).level = level;
        Frame();
        // Supply and income are set after the frame, so it cannot alter them, and before Show(),
        // which draws from them.
        man().partsIncome = AlphabeticNotation(1e30);
        game().income = AlphabeticNotation(income);
        ui().Show(&Fab(1));
    }
    // Type 1's price of one level, summed by hand: 10 × e^(level × 0.0583f).
    static double PriceOfLevel(int level) {
        // The product is formed in float and only then widened. Formed in double, it could round
        // differently and push the sum past the 1e-9 tolerance used below.
        return 10 * std::exp(static_cast<double>(static_cast<float>(level) * 0.0583f));
    }
};

struct Purchase {
    int level, multiplier, levelAfter;
};

class FabricatorPurchaseTest : public FabricatorScreenTest,
                               public ::testing::WithParamInterface<Purchase> {};

TEST_P(FabricatorPurchaseTest, OnePurchaseBuysMultiplierLevelsForTheirSummedPrices) {
    const Purchase p = GetParam();
    Open(p.level);
    ui().SetMultiplikator(p.multiplier);
    double expected = 0;
    // The level already owned is not paid again: from 5 with x10 the sum runs over levels 6 to 15.
    for (int l = p.level + 1; l <= p.levelAfter; ++l) expected += PriceOfLevel(l);
    EXPECT_EQ(Text({7, 3, 0}).text,
              "x" + std::to_string(p.multiplier) + ": " + AlphabeticNotation(expected).ToString());

    ui().BuyOne();
    EXPECT_EQ(Fab(1).level, p.levelAfter);
    // The tolerance is relative to the price, since subtracting from 1e6 loses some of the last
    // digits.
    EXPECT_NEAR(1e6 - static_cast<double>(game().income), expected, expected * 1e-9);
    EXPECT_EQ(Text({1, 1}).text, "Old Veteran Lvl: " + std::to_string(p.levelAfter));
    // The label on the fabricator in the scene must follow too, without waiting for a frame.
    EXPECT_EQ(Get<TextLabel>("Fabricators/Fabricator 1/Level").text, std::to_string(p.levelAfter));
}

INSTANTIATE_TEST_SUITE_P(Multipliers, FabricatorPurchaseTest,
                         ::testing::Values(Purchase{1, 1, 2}, Purchase{5, 10, 15}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Times" +
                                    std::to_string(info.param.multiplier);
                         });

TEST_F(FabricatorScreenTest, AnExactBalanceBuysNothing) {
    Open(5);
    ui().SetMultiplikator(10);
    // The balance equals the price to the last digit; a purchase needs more than that.
    game().income = Fab(1).GetNextPrice();
    ui().BuyOne();
    EXPECT_EQ(Fab(1).level, 5);
    EXPECT_EQ(static_cast<double>(game().income), static_cast<double>(Fab(1).GetNextPrice()));
}

TEST_F(FabricatorScreenTest, NoLevelIsSoldOnceTheNextLevelWouldEatTheWholeSupply) {
    Open(5);
    man().partsIncome = AlphabeticNotation(1);
    // Open() has already drawn the screen for the huge supply, so it is shown again for the tiny
    // one.
    ui().Show(&Fab(1));
    EXPECT_EQ(ui().currentNextX, Fabricator_UI_Sc::kMarkerRight);
    EXPECT_EQ(Text({7, 3, 0}).text, "Delivery man lvl.");
    ui().BuyOne();
    EXPECT_EQ(Fab(1).level, 5);
    // The next level costs about 14, so with 1e6 at hand only the supply can have stopped the
    // purchase.
    EXPECT_EQ(static_cast<double>(game().income), 1e6);
}

// The markers for a supply of k times the consumption with fabricator 1 counted once more.
struct Supply {
    double times;
    float x;
};

class FabricatorMarkerTest : public FabricatorScreenTest,
                             public ::testing::WithParamInterface<Supply> {};

TEST_P(FabricatorMarkerTest, MarkersShowConsumptionAgainstSupply) {
    Open(1);
    Fabricator_Sc& f = Fab(1);
    float reciprocal = 1.0f / f.speed;
    // Released fabricators count needs ÷ speed², the shown one needs ÷ speed on top.
    double overall = static_cast<double>(f.needs) / f.speed * reciprocal;
    double now = overall + static_cast<double>(f.needs) * reciprocal;
    // Multiplying by GetRealSpeed() cancels the delivery man's speed, so that the supply comes to
    // exactly `times` the consumption.
    man().partsIncome = AlphabeticNotation(now * GetParam().times * man().GetRealSpeed());
    ui().Exit();
    // The marker position can be asked for without opening the screen, and must equal what Show()
    // sets afterwards.
    float asked = ui().NextNeedsMarkerX(f);  // asked while closed
    EXPECT_FALSE(At(GuiPath(GuiScreen::FabricatorScreen)).ActiveSelf());
    ui().Show(&f);
    Vec3 marker = Screen({5, 3}).localPosition;
    EXPECT_NEAR(marker.x, GetParam().x, 1e-3);
    EXPECT_EQ(marker.y, 579);

    double next = overall + static_cast<double>(f.GetNextNeeds()) * reciprocal;
    // Need beyond the supply is capped at 1, which holds the marker at the right end, 440 - 265 =
    // 175.
    double r = std::min(1.0, next / (now * GetParam().times));
    EXPECT_NEAR(Screen({5, 4}).localPosition.x, r * 440 - 265, 1e-3);
    EXPECT_EQ(ui().currentNextX, Screen({5, 4}).localPosition.x);
    EXPECT_EQ(asked, ui().currentNextX);
}

// Each x follows from consumption over supply: twice the supply gives 0.5 × 440 - 265 = -45, four
// times gives 110 - 265 = -155, and half the supply is capped at 175.
INSTANTIATE_TEST_SUITE_P(Supplies, FabricatorMarkerTest,
                         ::testing::Values(Supply{2, -45}, Supply{4, -155}, Supply{0.5, 175}),
                         [](const auto& info) {
                             std::ostringstream words;
                             words << info.param.times << " times";
                             return CaseName(words.str());
                         });

TEST_F(FabricatorScreenTest, ShowWritesNameFiguresAndPortrait) {
    Open(25);
    // Set after Open(), so the second Show() is what brings it in. The next level's income is
    // doubled here to match, while f.income is compared as it stands.
    game().adsMultiplikator = 2;
    ui().Show(&Fab(1));
    Fabricator_Sc& f = Fab(1);
    EXPECT_TRUE(At(GuiPath(GuiScreen::FabricatorScreen)).ActiveSelf());
    EXPECT_EQ(ui().undead, &f);
    EXPECT_EQ(Text({1, 1}).text, "Old Veteran Lvl: 25");
    EXPECT_EQ(Text({2, 2, 0}).text, "Current Needs: " + f.needs.ToString());
    EXPECT_EQ(Text({2, 2, 1}).text, "Needs nxt. Lvl: " + f.GetNextNeeds().ToString());
    EXPECT_EQ(Text({3, 2, 0}).text, "Current Income: " + f.income.ToString());
    EXPECT_EQ(Text({3, 2, 1}).text, "Income nxt. Lvl: " + (f.GetNextIncome() * 2.0).ToString());
    EXPECT_EQ(Text({4, 2, 0}).text, "Current Speed: 2.2S");
    EXPECT_EQ(Text({4, 2, 1}).text, "Speed nxt. Lvl: 2S");
    // One click for the Show() inside Open() and one for the call above.
    EXPECT_EQ(Get<AudioSource>("Click Sound").plays, 2);

    const look_Sc& look = *f.look;
    EXPECT_EQ(Picture({1, 0}).sprite, look.head);
    EXPECT_EQ(Picture({1, 0}).color.r, static_cast<int>(look.colors[6][0]));
    EXPECT_EQ(Picture({1, 0}).color.a, 255);
    EXPECT_EQ(Picture({1, 2}).sprite, look.eyes);
    EXPECT_EQ(Picture({1, 3}).sprite, look.mouth);
}

// Types 1 to 5 have names of their own; 0 and numbers past 5 fall back to "Undead".
TEST(FabricatorScreenNames, FiveNamedTypesAndTheRest) {
    const char* names[] = {"Undead", "Old Veteran",      "Archer", "The Shield",
                           "Mage",   "Skeleton Captain", "Undead"};
    for (int type = 0; type <= 6; ++type) EXPECT_EQ(Fabricator_UI_Sc::GetName(type), names[type]);
    EXPECT_EQ(Fabricator_UI_Sc::GetName(20), "Undead");
}

TEST(FabricatorScreenNames, SpeedsInTheirShortestForm) {
    // 2.2f is not exactly 2.2, and printing it with more digits would give 2.20000005; the
    // shortest form that still means the same float is wanted.
    EXPECT_EQ(Fabricator_UI_Sc::ShortestDecimal(2.2f), "2.2");
    EXPECT_EQ(Fabricator_UI_Sc::ShortestDecimal(2.0f), "2");
    EXPECT_EQ(Fabricator_UI_Sc::ShortestDecimal(1.4f), "1.4");
}

// ---------------------------------------------------------------- release

TEST_F(FabricatorScreenTest, OnlyTheNextFabricatorInLineIsReleasedAndOnlyForMoreThanItsPrice) {
    Fab(1).level = 1;
    Frame();
    ASSERT_EQ(game().higestFabLvl, 1);
    // Repeats what a tap in the scene does: the interface flag is raised first, and Show() has to
    // lower it again when no screen opens.
    auto tap = [&](int type) {
        hud().disableUIClick = true;  // set by the tap on the fabricator
        ui().Show(&Fab(type));
    };

    // Money is no obstacle here; fabricator 3 is refused because 2 has not been released yet.
    game().income = AlphabeticNotation(1e40);
    tap(3);
    EXPECT_EQ(Fab(3).level, 0);
    EXPECT_FALSE(hud().disableUIClick);

    game().income = Fab(2).releasePrice;
    tap(2);
    EXPECT_EQ(Fab(2).level, 0);

    // The smallest step tried above the exact price; after paying, 1 is left.
    game().income = Fab(2).releasePrice + 1.0;
    tap(2);
    EXPECT_EQ(Fab(2).level, 1);
    EXPECT_NEAR(static_cast<double>(game().income), 1.0, 1e-9);
    EXPECT_FALSE(hud().disableUIClick);
    // A tap that releases a fabricator does not open its screen; that takes another tap.
    EXPECT_FALSE(At(GuiPath(GuiScreen::FabricatorScreen)).ActiveSelf());
    EXPECT_EQ(game().higestFabLvl, 2);
}

TEST_F(FabricatorScreenTest, AnUnreleasableTapMovesTheTutorialOnFromPhase2Only) {
    Frame();
    auto& tutorial = Get<Tutorial_Sc>(GuiPath(GuiScreen::Tutorial));
    tutorial.phase = 2;
    hud().disableUIClick = true;
    ui().Show(&Fab(1));  // no money
    EXPECT_EQ(tutorial.phase, 3);
    EXPECT_TRUE(hud().disableUIClick);  // the tutorial owns the interface now
    EXPECT_EQ(Fab(1).level, 1);         // phase 3 releases the first fabricator for free

    // The phase is now 3, so this refused tap leaves the tutorial alone and frees the interface as
    // usual.
    ui().Show(&Fab(2));  // next in line, but 3000 is not there
    EXPECT_EQ(tutorial.phase, 3);
    EXPECT_FALSE(hud().disableUIClick);
    EXPECT_EQ(Fab(2).level, 0);
}

// ---------------------------------------------------------------- closing, gate, colour

TEST_F(FabricatorScreenTest, BuyAndExitWaitForTheInputGateMultipliersDoNot) {
    Open(5);
    hud().disableUIClick = true;
    // The gate is a static member, not part of one game object, so it stays shut until something
    // opens it again.
    Undead_Creation_Sc::enableInput = false;
    ui().BuyOne();
    ui().Exit();
    ui().SetMultiplikator(10);
    EXPECT_EQ(Fab(1).level, 5);
    // The multiplier is stored on the fabricator, and it changed while the gate was shut.
    EXPECT_EQ(Fab(1).multiplikator, 10);
    EXPECT_TRUE(At(GuiPath(GuiScreen::FabricatorScreen)).ActiveSelf());

    Undead_Creation_Sc::enableInput = true;
    ui().Exit();
    EXPECT_FALSE(At(GuiPath(GuiScreen::FabricatorScreen)).ActiveSelf());
    EXPECT_FALSE(hud().disableUIClick);
}

TEST_F(FabricatorScreenTest, ThePriceColourFollowsTheIncomeEveryThirdOfASecond) {
    Open(5, 0);
    Frame(0.31);
    EXPECT_EQ(Text({7, 3, 0}).color, Fabricator_UI_Sc::kTooDear);
    game().income = AlphabeticNotation(1e12);
    // 0.2 seconds after the income changed the old colour still stands. Another 0.2 makes 0.4,
    // more than a third of a second, so the check must have run.
    Frame(0.2);
    EXPECT_EQ(Text({7, 3, 0}).color, Fabricator_UI_Sc::kTooDear);
    Frame(0.2);
    EXPECT_EQ(Text({7, 3, 0}).color, Fabricator_UI_Sc::kAffordable);
}

TEST_F(FabricatorScreenTest, AButtonOfTheSceneReachesTheScreen) {
    Open(5);
    // Clicks the scene's own buttons, so this also covers their wiring to the screen: x10 first,
    // then the purchase from level 5 to 15.
    Screen({6, 1}).Get<Button>()->Click();  // x10
    EXPECT_EQ(Fab(1).multiplikator, 10);
    Screen({7, 3}).Get<Button>()->Click();
    EXPECT_EQ(Fab(1).level, 15);
}

}  // namespace
