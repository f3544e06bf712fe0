/*
 * Plays through the deliveryman's upgrade screen in the full main scene: hiring, opening, buying,
 * changing the multiplier and closing. Taps go through the scene to the gate object, while the
 * screen's buttons are called as methods on its component. The tests then compare the labels with
 * the level, prices and income held by the simulation objects. Opening the screen sets a click
 * lock on the HUD, and leaving it clears the lock.
 */
#include <gtest/gtest.h>

#include "MainSceneFixture.h"
#include "screens/Deliveryman_UI.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

class DeliverymanScreenTest : public MainSceneFixture {
protected:
    // The extra frame lets the freshly loaded scene run once before a test taps anything.
    void SetUp() override {
        MainSceneFixture::SetUp();
        Frame();
    }
    Deliveryman_UI& ui() { return Get<Deliveryman_UI>("Deliveryman Gate"); }
    Deliveryman_Sc& man() { return Get<Deliveryman_Sc>("Delivery Road/Deliveryman"); }
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    SceneObject& panel() { return At(GuiPath(GuiScreen::DeliverymanScreen)); }
    // Labels are found by child indices within the panel, so reordering the panel's children
    // breaks these tests.
    TextLabel& Text(std::initializer_list<size_t> path) {
        return *panel().ChildAt(path)->Get<TextLabel>();
    }
    std::string Figure(std::initializer_list<size_t> path) {
        std::string t = Text(path).text;
        // Keeps what follows the first line break, that is, the value below its caption. Without a
        // break, find returns npos, adding 1 wraps it to 0 and the whole text comes back.
        return t.substr(t.find('\n') + 1);
    }
    void TapGate() {
        scene().Tap(At("Deliveryman Gate"));
        Frame();
    }
    int clicks() { return Get<AudioSource>("Click Sound").plays; }
};

// Hiring raises the level to 1 without opening the screen, playing the click or taking the lock,
// so those effects belong to the second tap.
TEST_F(DeliverymanScreenTest, TheFirstTapHiresTheSecondOpensTheScreen) {
    TapGate();
    EXPECT_EQ(man().level, 1);
    EXPECT_FALSE(panel().ActiveSelf());
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(Get<HUD_UI>("GUI").disableUIClick);

    TapGate();
    EXPECT_TRUE(panel().ActiveSelf());
    EXPECT_TRUE(Get<HUD_UI>("GUI").disableUIClick);
    EXPECT_EQ(clicks(), 1);
    // The load is still the level-0 one: hiring does not recompute it.
    EXPECT_EQ(Figure({3, 2, 0}), "68.67/Sec.");
    EXPECT_EQ(Figure({3, 2, 1}), "+75.86/Sec.");
    EXPECT_EQ(Figure({4, 2, 0}), "12.00 Sec.");
    EXPECT_EQ(Figure({4, 2, 1}), "12.00 Sec.");
    EXPECT_EQ(Text({5, 3, 0}).text, "x1: 3.08");
    EXPECT_EQ(Text({5, 3, 0}).color, Deliveryman_UI::kTooDear);

    TapGate();  // the lock is set: nothing more happens
    EXPECT_EQ(clicks(), 1);
}

TEST_F(DeliverymanScreenTest, BuyingChargesThePriceOfTheNextLevelsOnly) {
    // Setting the level by hand skips the hiring tap, so the next tap opens the screen.
    man().level = 1;
    TapGate();
    game().income = AlphabeticNotation(100);
    ui().BuyOne();
    EXPECT_EQ(man().level, 2);
    EXPECT_NEAR(static_cast<double>(game().income), 100 - 3.0777, 1e-3);
    EXPECT_EQ(Get<TextLabel>("Deliveryman Gate/Deliveryman Gate Text").text, "2");
    // Buying does recompute the load, unlike hiring.
    EXPECT_EQ(man().partsIncome.ToString(), man().GetIncome().ToString());
    EXPECT_EQ(Text({5, 3, 0}).color, Deliveryman_UI::kAffordable);

    ui().SetMultiplikator(10);
    // Read before buying, because the price depends on the level and the purchase moves it from 2
    // to 12.
    AlphabeticNotation price = man().GetNextPrice();
    EXPECT_EQ(Text({5, 3, 0}).text, "x10: " + price.ToString());
    AlphabeticNotation before = game().income;
    ui().BuyOne();
    EXPECT_EQ(man().level, 12);
    EXPECT_EQ((before - price).ToString(), game().income.ToString());
}

// The income must exceed the price; equality refuses the purchase and keeps the label in its
// too-dear colour.
TEST_F(DeliverymanScreenTest, AnExactBalanceIsNotEnough) {
    man().level = 1;
    TapGate();
    game().income = man().GetNextPrice();
    ui().BuyOne();
    EXPECT_EQ(man().level, 1);
    EXPECT_EQ(Text({5, 3, 0}).color, Deliveryman_UI::kTooDear);
}

TEST_F(DeliverymanScreenTest, ButtonsWaitForTheInputGateButMultipliersDoNot) {
    man().level = 1;
    TapGate();
    // Plenty of money, so that the closed gate is the one reason for the purchase to fail.
    game().income = AlphabeticNotation(1e6);
    Undead_Creation_Sc::enableInput = false;
    ui().BuyOne();
    ui().Exit();
    ui().SetMultiplikator(10);
    EXPECT_EQ(man().level, 1);
    EXPECT_TRUE(panel().ActiveSelf());
    EXPECT_EQ(man().multiplikator, 10);
    Undead_Creation_Sc::enableInput = true;
    ui().Exit();
    EXPECT_FALSE(panel().ActiveSelf());
    EXPECT_FALSE(Get<HUD_UI>("GUI").disableUIClick);
}

// Ten levels on from 20 crosses into the faster tier, so the preview drops to 11.11. After the
// purchase at 25 the level is 26: the current time still reads 12.00 and the next one 11.11.
TEST_F(DeliverymanScreenTest, ASpeedTierShowsInTheNextTripTimeOnly) {
    man().level = 20;
    TapGate();
    ui().SetMultiplikator(10);
    EXPECT_EQ(Figure({4, 2, 1}), "11.11 Sec.");
    man().level = 25;
    game().income = AlphabeticNotation(1e9);
    ui().SetMultiplikator(1);
    ui().BuyOne();
    EXPECT_EQ(Figure({4, 2, 0}), "12.00 Sec.");
    EXPECT_EQ(Figure({4, 2, 1}), "11.11 Sec.");
}

TEST_F(DeliverymanScreenTest, ThePriceColourFollowsTheIncomeWhileOpen) {
    man().level = 1;
    TapGate();
    EXPECT_EQ(Text({5, 3, 0}).color, Deliveryman_UI::kTooDear);
    game().income = AlphabeticNotation(1000);
    // The colour may lag behind the income: it is unchanged after 0.2 s and must have followed by
    // 0.4 s.
    Frame(0.2);
    EXPECT_EQ(Text({5, 3, 0}).color, Deliveryman_UI::kTooDear);
    Frame(0.2);
    EXPECT_EQ(Text({5, 3, 0}).color, Deliveryman_UI::kAffordable);
}

}  // namespace
