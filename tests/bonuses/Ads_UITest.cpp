#include <gtest/gtest.h>

#include "BonusFixture.h"
#include "bonuses/Ads_UI.h"
#include "screens/GuiScreens.h"

namespace {

class Ads_UITest : public BonusFixture {
protected:
    void SetUp() override {
        BonusFixture::SetUp();
        Frame();
    }
    Ads_UI& ads() { return Get<Ads_UI>(GuiPath(GuiScreen::AdsScreen)); }
    SceneObject& watchButton() { return At(GuiPath(GuiScreen::AdsScreen) + "/#4"); }
    float MarkerX() { return At(GuiPath(GuiScreen::AdsScreen) + "/#2/#2").localPosition.x; }
    std::string TimerText() { return Text(GuiPath(GuiScreen::AdsScreen) + "/#3"); }
    double MinutesLeft() { return (game().bonusDateTimer - Now()).TotalMinutes(); }

    void Open() {
        scene().Tap(At("GUI/HUD/Ads Button"));
        Frame();  // the tap opens the screen
        Frame();  // its first frame joins the service
    }
    void Reopen() {
        ads().Exit();
        Open();
    }
    void Watch() {
        watchButton().Get<Button>()->Click();
        PlayClip();
    }
};

TEST_F(Ads_UITest, EachFinishedVideoAddsAnHourFromTheLaterOfNowAndTheEnd) {
    struct Case {
        double minutesLeftBefore;
        double minutesLeftAfter;  // measured when the video has finished
    };
    const Case cases[] = {
        {-1e6, 60},  // no bonus ever ran
        {-5, 60},    // a bonus that ended
        {90, 150},   // a running bonus is extended from its end
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesLeftBefore);
        game().bonusDateTimer = Now().AddMinutes(c.minutesLeftBefore);
        DateTime requested = Now();
        Watch();
        DateTime finished = Now();
        double clipMinutes = (finished - requested).TotalMinutes();
        // The end is set when the report arrives, counted from then or from the old end.
        double expected =
            c.minutesLeftBefore > 0 ? c.minutesLeftAfter - clipMinutes : c.minutesLeftAfter;
        EXPECT_NEAR(MinutesLeft(), expected, 1e-6);
        EXPECT_EQ(game().ad, Ads_UI::kTag);
        EXPECT_TRUE(At(GuiPath(GuiScreen::AdsScreen)).ActiveSelf());  // the screen stays open
    }
}

TEST_F(Ads_UITest, TheBoostDoublesTheRateAtTheControllersNextTick) {
    ReleaseFirstFabricator();
    Frame();
    AlphabeticNotation plain = game().CalculateOverallIncome();
    Open();
    Watch();
    Run(1.1);
    EXPECT_EQ(game().adsMultiplikator, 2);
    EXPECT_EQ(scene().Find("Income per Sec Text")->Get<TextLabel>()->text,
              (plain * 2.0).ToString() + "/S");
}

TEST_F(Ads_UITest, TheBarAndTheTimerShowTheTimeLeft) {
    struct Case {
        double secondsLeft;
        const char* text;
        float markerX;
    };
    const Case cases[] = {
        {-30, "00:00:00", -265},
        // Half a second more than shown: the screen opens a frame after the end is set.
        {3600.5, "1:0:0", -209.99f},                   // 60 / 480 × 440 − 265
        {2 * 3600 + 5 * 60 + 9.5, "2:5:9", -150.27f},  // no leading zeros
        {8 * 3600 + 0.5, "8:0:0", 175.01f},            // the end of the bar
        {25 * 3600 + 0.5, "1:0:0", 1110.01f},  // clock turned back: days dropped, past the bar
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game().bonusDateTimer = Now().AddSeconds(c.secondsLeft);
        Reopen();  // each opening recalculates
        EXPECT_EQ(TimerText(), c.text);
        EXPECT_NEAR(MarkerX(), c.markerX, 0.01);
        EXPECT_FLOAT_EQ(At(GuiPath(GuiScreen::AdsScreen) + "/#2/#2").localPosition.y, 579);
    }
}

TEST_F(Ads_UITest, TheBarFollowsTheBonusOnTheHalfSecondTickAndFreezesWhenItEnds) {
    Open();
    game().bonusDateTimer = Now().AddSeconds(90.2);
    Frame(0.4);
    EXPECT_EQ(TimerText(), "00:00:00");  // no tick yet
    Frame(0.2);
    EXPECT_EQ(TimerText(), "0:1:29");

    runtime().clock.ShiftWallClock(TimeSpan::FromSeconds(89));
    Frame(0.55);  // the next tick, with 0.05 s left
    EXPECT_EQ(TimerText(), "0:0:0");
    runtime().clock.ShiftWallClock(TimeSpan::FromSeconds(10));
    Run(1.2);
    EXPECT_EQ(TimerText(), "0:0:0");  // the last value stays while the screen is open
    Reopen();
    EXPECT_EQ(TimerText(), "00:00:00");
    EXPECT_FLOAT_EQ(MarkerX(), -265);
}

TEST_F(Ads_UITest, TheWatchButtonShowsWhileLessThanSevenHoursRemain) {
    struct Case {
        double minutesLeft;
        bool shown;
    };
    const Case cases[] = {
        {-100, true}, {0, true}, {6 * 60 + 59, true}, {7 * 60, false}, {7 * 60 + 30, false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesLeft);
        // Set just after a tick, so the next one sees the same time left.
        Frame(0.6);
        game().bonusDateTimer = Now().AddMinutes(c.minutesLeft + 0.6 / 60);
        Frame(0.6);
        EXPECT_EQ(watchButton().ActiveSelf(), c.shown);
    }
}

TEST_F(Ads_UITest, WatchingUntilTheButtonGoesNeverPassesEightHours) {
    Open();
    int videos = 0;
    while (watchButton().ActiveSelf() && videos < 20) {
        Watch();
        ++videos;
        Run(0.6);  // the button follows on the refresh tick
    }
    EXPECT_EQ(videos, 8);
    EXPECT_GT(MinutesLeft(), 7 * 60);
    EXPECT_LT(MinutesLeft(), 8 * 60);
}

TEST_F(Ads_UITest, ARequestInTheHalfSecondAfterARewardCannotPassTheCap) {
    Open();
    game().bonusDateTimer = Now().AddMinutes(6 * 60 + 59);
    Run(0.6);
    ASSERT_TRUE(watchButton().ActiveSelf());
    Watch();
    ASSERT_TRUE(watchButton().ActiveSelf());  // still the old state until the next tick
    ASSERT_TRUE(video().IsReady(kPlacement));
    ads().ShowRewardedVideo();
    EXPECT_TRUE(Logged("Income boost is at its limit; no video requested"));
    EXPECT_FALSE(video().IsShowing());
    Run(0.6);
    EXPECT_LT(MinutesLeft(), 8 * 60);
    EXPECT_FALSE(watchButton().ActiveSelf());
}

TEST_F(Ads_UITest, NoRewardForAFailedASkippedOrAnotherScreensVideo) {
    struct Case {
        const char* name;
        int tag;
        ShowResult result;
        bool warning;
    };
    const Case cases[] = {
        {"failed", Ads_UI::kTag, ShowResult::Failed, true},
        {"skipped", Ads_UI::kTag, ShowResult::Skipped, false},
        {"bat", 2, ShowResult::Finished, false},
        {"offline", 3, ShowResult::Finished, false},
        {"research", 4, ShowResult::Finished, false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime().log.Clear();
        DateTime before = game().bonusDateTimer;
        VideoFor(c.tag, c.result);
        EXPECT_EQ(game().bonusDateTimer, before);
        EXPECT_EQ(Logged("The ad did not finish due to an error."), c.warning);
    }
}

TEST_F(Ads_UITest, NotReadyLogsAndAsksForNothing) {
    Open();
    game().ad = 0;
    video().SetAvailable(false);
    ads().ShowRewardedVideo();
    PlayClip();
    EXPECT_TRUE(Logged("Rewarded video is not ready at the moment! Please try again later!"));
    EXPECT_EQ(game().ad, 0);
    EXPECT_EQ(game().bonusDateTimer, DateTime::MinValue());
}

TEST_F(Ads_UITest, ExitClicksClosesAndFreesTheLock) {
    Open();
    ASSERT_TRUE(hud().disableUIClick);
    int plays = click().plays;
    scene().Tap(At(GuiPath(GuiScreen::AdsScreen) + "/#1"));
    Frame();
    EXPECT_FALSE(At(GuiPath(GuiScreen::AdsScreen)).ActiveSelf());
    EXPECT_FALSE(hud().disableUIClick);
    EXPECT_EQ(click().plays, plays + 1);
}

TEST_F(Ads_UITest, TheServiceIsInitialisedWithTheConfiguredGameId) {
    Open();
    EXPECT_TRUE(video().IsInitialized());
    EXPECT_EQ(video().GameId(), video().ConfiguredGameId());
    EXPECT_EQ(ads().gameId, video().ConfiguredGameId());
    EXPECT_FALSE(video().TestMode());
}

}  // namespace
