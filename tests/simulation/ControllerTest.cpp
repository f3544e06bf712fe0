#include <gtest/gtest.h>

#include <cmath>

#include "MainSceneFixture.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

class ControllerTest : public MainSceneFixture {
protected:
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    Fabricator_Sc& fabricator(int type) {
        return Get<Fabricator_Sc>("Fabricators/Fabricator " + std::to_string(type));
    }
    Offline_Income_Ui_Sc& offline() {
        return Get<Offline_Income_Ui_Sc>(GuiPath(GuiScreen::OfflineIncomeScreen));
    }
    std::string Text(const std::string& name) { return scene().Find(name)->Get<TextLabel>()->text; }
    DateTime Now() { return runtime().clock.Now(); }
    // Leaves the game for some seconds: focus lost, wall clock moves, focus back.
    void AwayFor(double seconds) {
        scene().SendFocus(false);
        runtime().clock.ShiftWallClock(TimeSpan::FromSeconds(seconds));
        scene().SendFocus(true);
    }
};

TEST_F(ControllerTest, BoostTimerShowsHoursAndMinutesAndSetsTheMultiplier) {
    struct Case {
        double minutesLeft;
        const char* text;
        int multiplier;
    };
    const Case cases[] = {
        {125.5, "2:5", 2},                           // 2 h 5 min
        {25 * 60 + 0.5, "1:0", 2},                   // whole days are dropped
        {26 * 60 + 3.5, "2:3", 2}, {0.5, "0:0", 2},  // the last minute
        {-1, "00:00", 1},
    };
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game().bonusDateTimer = Now().AddMinutes(c.minutesLeft);
        Run(1.1);
        EXPECT_EQ(Text("Ads Timer Text"), c.text);
        EXPECT_EQ(game().adsMultiplikator, c.multiplier);
    }
}

TEST_F(ControllerTest, TheBoostTickRunsOncePerSecond) {
    Frame();
    game().bonusDateTimer = Now().AddMinutes(90);
    Frame(0.5);
    EXPECT_EQ(Text("Ads Timer Text"), "00:00");  // as the scene sets it: no tick yet
    Frame(0.6);
    EXPECT_EQ(Text("Ads Timer Text"), "1:29");
}

TEST_F(ControllerTest, ResearchCompletesAtTheFirstCheckWithAMinuteOrLessLeft) {
    Frame();
    Fabricator_Sc& f = fabricator(1);
    game().upgradeInProgress = &f;
    f.upgradeDatetime = Now().AddSeconds(61 + 5.1);
    Run(5.1);  // first check: 61 s left, not done
    EXPECT_EQ(f.researchLvl, 0);
    Run(5.1);  // next check: about 56 s left
    EXPECT_EQ(f.researchLvl, 1);
    EXPECT_EQ(game().upgradeInProgress, nullptr);
}

// The fifth research level is the last: a research left running on a fabricator that has
// all five ends without a sixth.
TEST_F(ControllerTest, TheResearchCheckStopsAtLevelFive) {
    Frame();
    for (int before : {4, 5}) {
        SCOPED_TRACE(before);
        Fabricator_Sc& f = fabricator(1);
        f.researchLvl = before;
        game().upgradeInProgress = &f;
        f.upgradeDatetime = Now();
        Run(5.1);
        EXPECT_EQ(f.researchLvl, 5);
        EXPECT_EQ(game().upgradeInProgress, nullptr);
    }
}

TEST_F(ControllerTest, NoOfflineIncomeDuringTheTutorialOrWithTheClockTurnedBack) {
    fabricator(1).level = 1;
    Frame();
    game().tutorial->phase = 28;
    AwayFor(600);
    EXPECT_EQ(offline().shows, 0);
    EXPECT_TRUE(runtime().log.Contains("Trigger"));

    game().tutorial->phase = 29;
    AwayFor(-600);
    EXPECT_EQ(offline().shows, 0);
}

TEST_F(ControllerTest, OfflineIncomeWhileTheBoostStillRanIsTheRateTimesTheTimeAway) {
    fabricator(1).level = 1;
    game().tutorial->phase = 29;
    Frame();
    game().bonusDateTimer = Now().AddHours(2);
    game().adsMultiplikator = 2;
    AwayFor(600);
    ASSERT_EQ(offline().shows, 1);
    AlphabeticNotation expected = game().CalculateOverallIncome() * 600.0;
    EXPECT_EQ(offline().offlineIncome.ToString(), expected.ToString());
    EXPECT_EQ(game().adsMultiplikator, 2);
}

// A boost still running when the player left doubles the absence only up to its end.
TEST_F(ControllerTest, OfflineIncomeDoublesOnlyTheBoostedPartOfTheAbsence) {
    fabricator(1).level = 325;
    game().tutorial->phase = 29;
    Frame();
    game().adsMultiplikator = 2;
    const AlphabeticNotation boosted = game().CalculateOverallIncome();
    game().adsMultiplikator = 1;
    const AlphabeticNotation plain = game().CalculateOverallIncome();
    const double tenDays = 10 * 24 * 3600.0;
    struct Case {
        const char* label;
        TimeSpan boostLeft;  // when the player leaves
        double away;
        AlphabeticNotation expected;
        int multiplierAfter;
    };
    const double tick = 1e-7;  // seconds
    const Case cases[] = {
        {"an hour of boost, ten days away", TimeSpan::FromHours(1), tenDays,
         boosted * 3600.0 + plain * (tenDays - 3600), 1},
        {"the boost ends as the player returns", TimeSpan::FromSeconds(600), 600, boosted * 600.0,
         1},
        {"the boost outlasts the absence", TimeSpan::FromSeconds(7200), 600, boosted * 600.0, 2},
        // The multiplier still reads 2: its tick comes once a second.
        {"the boost ends as the player leaves", TimeSpan{0}, 600, plain * 600.0, 1},
        {"the boost ends a tick after the player left", TimeSpan{1}, 600,
         boosted * tick + plain * (600 - tick), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        game().adsMultiplikator = 2;
        game().bonusDateTimer = Now() + c.boostLeft;
        AwayFor(c.away);
        EXPECT_NEAR(static_cast<double>(offline().offlineIncome), static_cast<double>(c.expected),
                    1e-9 * static_cast<double>(c.expected));
        EXPECT_EQ(game().adsMultiplikator, c.multiplierAfter);
        offline().ExitWithoutAd();
    }
    // Not ten days at double rate.
    EXPECT_EQ((boosted * tenDays).ToString(), "1.5a");
    EXPECT_EQ(cases[0].expected.ToString(), "757T");
}

// A boost that ends while the player is away: "/S" drops to the single rate at once, not at the
// next refresh by something else.
TEST_F(ControllerTest, OfflineIncomeThatEndsTheBoostRefreshesTheRateLabel) {
    fabricator(1).level = 325;
    game().tutorial->phase = 29;
    Frame();
    game().bonusDateTimer = Now().AddSeconds(60);
    game().adsMultiplikator = 2;
    game().RefreshIncomeText(true);
    const std::string doubled = Text("Income per Sec Text");
    AwayFor(600);
    ASSERT_EQ(offline().shows, 1);
    EXPECT_EQ(game().adsMultiplikator, 1);
    EXPECT_EQ(Text("Income per Sec Text"), game().CalculateOverallIncome().ToString() + "/S");
    EXPECT_NE(Text("Income per Sec Text"), doubled);
}

// The offline amount is paid at the multiplier in force: a boost bought in the second before the
// boost tick (multiplier still 1) does not double the time away, nor is 2 forced on.
TEST_F(ControllerTest, OfflineIncomeUsesTheMultiplierInForce) {
    fabricator(1).level = 325;
    game().tutorial->phase = 29;
    Frame();
    game().bonusDateTimer = Now().AddHours(2);
    game().adsMultiplikator = 1;
    const AlphabeticNotation plain = game().CalculateOverallIncome();
    AwayFor(600);
    ASSERT_EQ(offline().shows, 1);
    EXPECT_EQ(offline().offlineIncome.ToString(), (plain * 600.0).ToString());
    EXPECT_EQ(game().adsMultiplikator, 1);  // the boost tick sets 2 within a second
}

TEST_F(ControllerTest, OfflineIncomeAfterTheBoostEndedResetsTheMultiplier) {
    fabricator(1).level = 1;
    game().tutorial->phase = 29;
    Frame();
    game().bonusDateTimer = Now().AddSeconds(-100);
    game().adsMultiplikator = 2;
    AwayFor(600);
    ASSERT_EQ(offline().shows, 1);
    EXPECT_EQ(game().adsMultiplikator, 1);
    // The multiplier still read 2, but the boost was over: the rate at 1 × S (not the boosted
    // rate × 700 s less 100 s at the rate at 1, more than twice the absence).
    AlphabeticNotation plain = game().CalculateOverallIncome();
    EXPECT_EQ(offline().offlineIncome.ToString(), (plain * 600.0).ToString());

    // With the multiplier already 1 the amount is exactly rate × S.
    offline().ExitWithoutAd();  // an offer still open would be added to the next one
    AwayFor(300);
    EXPECT_EQ(offline().offlineIncome.ToString(), (plain * 300.0).ToString());
}

TEST_F(ControllerTest, StartUpShowsTheLabelsAndArmsTheBat) {
    game().parts = AlphabeticNotation(1500);
    game().tutorial->phase = 29;
    Frame();
    EXPECT_EQ(Text("Parts Text"), "1.5K");
    EXPECT_EQ(Text("Income per Sec Text"), "0.00/S");
    SceneObject& bat = At("Main Camera/#0");
    EXPECT_FALSE(bat.ActiveSelf());
    runtime().clock.ShiftWallClock(TimeSpan::FromMinutes(3.1));
    Frame();
    EXPECT_TRUE(bat.ActiveSelf());
}

TEST_F(ControllerTest, TheBatWaitsForTheEndOfTheTutorial) {
    Frame();
    game().tutorial->phase = 28;
    runtime().clock.ShiftWallClock(TimeSpan::FromMinutes(10));
    Frame();
    EXPECT_FALSE(At("Main Camera/#0").ActiveSelf());
}

}  // namespace

namespace {

// The rate shown at start-up (and the offline income counted from it) uses each
// fabricator's production interval of its level, not the field's construction value.
TEST_F(ControllerTest, TheStartUpRateCountsTheFabricatorsRealSpeeds) {
    fabricator(1).level = 12;  // as a saved game would set it
    Frame();
    const double income = 10 * std::exp(static_cast<double>(12 * 0.0583f)) * 1.01;
    const double rate = income / 2.2 * static_cast<double>(1.0f / 2.2f);
    EXPECT_EQ(Text("Income per Sec Text"), AlphabeticNotation(rate).ToString() + "/S");
}

}  // namespace
