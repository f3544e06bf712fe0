/*
 * Follows the bat from its timer through its flight to the tap, the reward screen and the video
 * that pays. Moving the clock past game().batTimer makes the controller show the bat, whose state
 * then runs 0, 1, 2 and back to 0 before it hides and the timer is set again. A tap ends the
 * flight early and opens the reward screen, which holds hud().disableUIClick until a video report
 * or Exit frees it. Each test runs a frame before it shifts the clock, and changes made by a tap
 * are checked after a further frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BonusFixture.h"
#include "bonuses/BatAd_sc.h"
#include "bonuses/Bat_Ads_UI_Sc.h"
#include "screens/GuiScreens.h"

namespace {

class BatTest : public BonusFixture {
protected:
    SceneObject& bat() { return At("Main Camera/#0"); }
    BatAd_sc& flight() { return Get<BatAd_sc>("Main Camera/#0"); }
    Bat_Ads_UI_Sc& reward() { return Get<Bat_Ads_UI_Sc>(GuiPath(GuiScreen::BatScreen)); }
    SceneObject& screen() { return At(GuiPath(GuiScreen::BatScreen)); }

    // Lets the controller's timer run out and shows the bat.
    void BringTheBat() {
        // The timer is set three minutes ahead each time the bat leaves, so 3.1 minutes is just
        // past it and one frame is enough.
        runtime().clock.ShiftWallClock(TimeSpan::FromMinutes(3.1));
        Frame();  // the controller shows it
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(bat().ActiveSelf());
    }

    // A change of flight state, or the bat leaving.
    struct Turn {
        int from, to;
        float x;        // where the bat was when it turned (before any reset)
        bool mirrored;  // facing afterwards
        // Counted from the clock shift, so only the difference between two turns has a meaning.
        int frame;
    };
    // Lets the timer run out and records the flight from the frame the bat is shown.
    std::vector<Turn> ShowAndFly() {
        runtime().clock.ShiftWallClock(TimeSpan::FromMinutes(3.1));
        std::vector<Turn> turns;
        bool shown = false;
        // The bound stops a flight that never ends. A bat that is never shown gives an empty list,
        // which the callers' size checks catch.
        for (int frame = 0; frame < 10000; ++frame) {
            int state = flight().state;
            // Read before the frame, because the last turn also puts the bat back: it leaves near
            // kRight but stands at kLeft once the frame is over.
            float x = bat().localPosition.x;
            Frame();
            shown = shown || bat().ActiveSelf();
            // Without shown, the frames before the bat appears would be recorded as departures,
            // since it is inactive then too.
            if (shown && (flight().state != state || !bat().ActiveSelf()))
                turns.push_back({state, flight().state, x, bat().localRotation.Mirrored(), frame});
            if (shown && !bat().ActiveSelf()) break;
        }
        return turns;
    }
    void TapTheBat() {
        scene().Tap(bat());
        Frame();
    }
};

constexpr float kLeft = BatAd_sc::kLeftPoint.x;
constexpr float kRight = BatAd_sc::kRightPoint.x;

TEST_F(BatTest, TheFirstFlightHasThreeLegsAndLaterFlightsOne) {
    Frame();
    struct Expected {
        int from, to;
        float x;
        bool mirrored;
    };
    const Expected first[] = {{0, 1, kRight, false}, {1, 2, kLeft, true}, {2, 0, kRight, false}};
    // A later flight starts at its own target: two turns on the spot, then one leg.
    const Expected later[] = {{0, 1, kLeft, false}, {1, 2, kLeft, true}, {2, 0, kRight, false}};

    // Measured on the first flight's leg from right to left, then used as the yardstick for the
    // later flight's single leg, so the plans must run in this order.
    int legFrames = 0;
    for (const auto& flightPlan : {first, later}) {
        std::vector<Turn> turns = ShowAndFly();
        ASSERT_EQ(turns.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(turns[i].from, flightPlan[i].from);
            EXPECT_EQ(turns[i].to, flightPlan[i].to);
            EXPECT_NEAR(turns[i].x, flightPlan[i].x, 0.3);  // one step short
            EXPECT_EQ(turns[i].mirrored, flightPlan[i].mirrored);
        }
        EXPECT_FALSE(bat().ActiveSelf());
        EXPECT_EQ(bat().localPosition, BatAd_sc::kLeftPoint);
        // The target stays at the point where the bat now stands. The next flight therefore
        // reaches its first target at once and turns at kLeft instead of kRight.
        EXPECT_EQ(flight().targetlocation, BatAd_sc::kLeftPoint);
        // An exact match, so ShowAndFly has to return in the very frame the bat leaves; a further
        // frame would move Now() on.
        EXPECT_EQ(game().batTimer, Now().AddMinutes(3));

        // The arrays decay to pointers in the braced list, so this compares addresses, not
        // contents.
        if (flightPlan == first) {
            legFrames = turns[1].frame - turns[0].frame;
            // 0.1 per tick over about 21.7 between the turns, a tick every second frame.
            EXPECT_NEAR(legFrames, 2 * 217, 4);
        } else {
            EXPECT_EQ(turns[1].frame - turns[0].frame, 2);  // the next tick
            EXPECT_NEAR(turns[2].frame - turns[1].frame, legFrames, 2);
        }
        Run(1);
        EXPECT_FALSE(bat().ActiveSelf());  // not before its timer
    }
}

TEST_F(BatTest, ATapOpensTheRewardScreenAndTheNextFlightIsAFullOne) {
    Frame();
    BringTheBat();
    Run(3);  // somewhere on the first leg
    TapTheBat();
    EXPECT_TRUE(screen().ActiveSelf());
    EXPECT_TRUE(hud().disableUIClick);
    EXPECT_FALSE(bat().ActiveSelf());
    EXPECT_EQ(flight().state, 0);
    EXPECT_EQ(bat().localPosition, BatAd_sc::kLeftPoint);
    // A tap resets the target to the right point, where a completed flight leaves it at the left
    // one. That is what makes the next flight a full one.
    EXPECT_EQ(flight().targetlocation, BatAd_sc::kRightPoint);
    EXPECT_TRUE(bat().localRotation.Mirrored());
    EXPECT_EQ(game().batTimer, Now().AddMinutes(3));

    reward().Exit();
    std::vector<Turn> turns = ShowAndFly();
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_NEAR(turns[0].x, kRight, 0.3);  // three legs again
}

TEST_F(BatTest, ATapWhileAnotherScreenHoldsTheLockDoesNothing) {
    Frame();
    BringTheBat();
    hud().disableUIClick = true;
    DateTime timer = game().batTimer;
    Run(1);
    float x = bat().localPosition.x;
    TapTheBat();
    Run(1);
    EXPECT_TRUE(bat().ActiveSelf());
    EXPECT_GT(bat().localPosition.x, x);  // still flying
    EXPECT_FALSE(screen().ActiveSelf());
    // A tap that took effect would have set the timer to three minutes from now.
    EXPECT_EQ(game().batTimer, timer);
}

TEST_F(BatTest, TheRewardIsFiveHundredSecondsOfTheRateFixedWhenTheScreenOpens) {
    ReleaseFirstFabricator();
    game().income = AlphabeticNotation(1000);
    Frame();
    AlphabeticNotation expected = game().CalculateOverallIncome() * 500.0;
    // With a zero offer the payment checks below would pass even if nothing were paid.
    ASSERT_GT(static_cast<double>(expected), 0);
    BringTheBat();
    int plays = click().plays;
    TapTheBat();
    EXPECT_EQ(click().plays, plays + 1);
    EXPECT_TRUE(At(GuiPath(GuiScreen::BatScreen) + "/#0").ActiveSelf());
    EXPECT_FALSE(At(GuiPath(GuiScreen::BatScreen) + "/#1").ActiveSelf());
    EXPECT_EQ(Text(GuiPath(GuiScreen::BatScreen) + "/#0/#1"), "Earn\n" + expected.ToString());

    scene().Tap(At(GuiPath(GuiScreen::BatScreen) + "/Offer/Watch"));
    Frame();
    EXPECT_EQ(game().ad, Bat_Ads_UI_Sc::kTag);
    // A level bought during the video changes the rate, not the offer.
    Fabricator_Sc& f = Get<Fabricator_Sc>("Fabricators/Fabricator 1");
    f.level = 10;
    f.SetType();
    PlayClip();
    // The sum uses the offer worked out before the video, so paying by the rate at level 10 would
    // fail here.
    EXPECT_EQ(game().income.ToString(), (AlphabeticNotation(1000) + expected).ToString());
    EXPECT_EQ(scene().Find("Income Text")->Get<TextLabel>()->text, game().income.ToString());
    EXPECT_TRUE(At(GuiPath(GuiScreen::BatScreen) + "/#1").ActiveSelf());
    EXPECT_FALSE(At(GuiPath(GuiScreen::BatScreen) + "/#0").ActiveSelf());
    EXPECT_EQ(Text(GuiPath(GuiScreen::BatScreen) + "/#1/#1"), "You earned\n" + expected.ToString());
    // The report itself frees the lock, while the result panel is still up and before any Exit.
    EXPECT_FALSE(hud().disableUIClick);
}

// No fabricator is released, so 500 times the rate is zero; the screen opens all the same and
// shows that zero.
TEST_F(BatTest, WithNoIncomeRateTheOfferIsZero) {
    Frame();
    BringTheBat();
    TapTheBat();
    EXPECT_EQ(Text(GuiPath(GuiScreen::BatScreen) + "/#0/#1"),
              "Earn\n" + AlphabeticNotation::zero().ToString());
}

TEST_F(BatTest, OnlyOurFinishedVideoPaysButEveryReportFreesTheLock) {
    struct Case {
        const char* name;
        int tag;
        ShowResult result;
        bool paid;
        bool warning;
    };
    // The paid case comes first, so the cases after it also need the result panel to be hidden
    // again once the screen has been closed and reopened.
    const Case cases[] = {
        {"ours", Bat_Ads_UI_Sc::kTag, ShowResult::Finished, true, false},
        {"ours skipped", Bat_Ads_UI_Sc::kTag, ShowResult::Skipped, false, false},
        {"ours failed", Bat_Ads_UI_Sc::kTag, ShowResult::Failed, false, true},
        {"boost", 1, ShowResult::Finished, false, false},
        {"offline", 3, ShowResult::Finished, false, false},
        {"research", 4, ShowResult::Finished, false, false},
    };
    ReleaseFirstFabricator();
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime().log.Clear();
        // Income and log are reset each round; otherwise the first case's payment or the failed
        // case's warning would show up in later ones.
        game().income = AlphabeticNotation(1000);
        BringTheBat();
        TapTheBat();
        AlphabeticNotation offer = reward().rewardIncome;
        VideoFor(c.tag, c.result);
        AlphabeticNotation paid = c.paid ? offer : AlphabeticNotation::zero();
        EXPECT_EQ(game().income.ToString(), (AlphabeticNotation(1000) + paid).ToString());
        EXPECT_EQ(At(GuiPath(GuiScreen::BatScreen) + "/#1").ActiveSelf(), c.paid);
        EXPECT_FALSE(hud().disableUIClick);
        EXPECT_EQ(Logged("The ad did not finish due to an error."), c.warning);
        reward().Exit();
    }
}

TEST_F(BatTest, NotReadyLogsAndKeepsTheOffer) {
    Frame();
    BringTheBat();
    TapTheBat();
    video().SetAvailable(false);
    // Cleared so that the check below can tell whether a refused request still wrote its tag.
    game().ad = 0;
    scene().Tap(At(GuiPath(GuiScreen::BatScreen) + "/Offer/Watch"));
    // Gives a clip that was wrongly requested the time to finish and report.
    PlayClip();
    EXPECT_TRUE(Logged("Rewarded video is not ready at the moment! Please try again later!"));
    EXPECT_EQ(game().ad, 0);
    EXPECT_TRUE(At(GuiPath(GuiScreen::BatScreen) + "/#0").ActiveSelf());
    // No report arrives, so the lock stays with the open offer.
    EXPECT_TRUE(hud().disableUIClick);
}

TEST_F(BatTest, ClosingForfeitsTheRewardAndFreesTheLock) {
    // Makes the offer more than zero, so a payment made on closing would change the income.
    ReleaseFirstFabricator();
    Frame();
    BringTheBat();
    TapTheBat();
    AlphabeticNotation before = game().income;
    int plays = click().plays;
    scene().Tap(At(GuiPath(GuiScreen::BatScreen) + "/Offer/Close"));
    Frame();
    EXPECT_FALSE(screen().ActiveSelf());
    EXPECT_FALSE(hud().disableUIClick);
    EXPECT_EQ(click().plays, plays + 1);
    EXPECT_EQ(game().income.ToString(), before.ToString());
}

}  // namespace
