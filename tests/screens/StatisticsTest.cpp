// The player's statistics: each figure counted where the game does the thing, and the panel
// that shows them, opened over the settings screen.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "bonuses/BonusFixture.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "numbers/NumberNotation.h"
#include "screens/GuiScreens.h"
#include "screens/HUD_UI.h"
#include "screens/Rate_UI_Sc.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Shop_UI_Sc.h"
#include "screens/Statistics_UI_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// Builds on the bonus fixture for its video, walker and text helpers and adds access to the
// statistics panel.
class StatisticsTest : public BonusFixture {
protected:
    // Returns the game's own record, so tests can also write figures into it for the panel to
    // show.
    PlayerStatistics& stats() { return game().statistics; }
    SceneObject& panel() { return At(GuiPath(GuiScreen::StatisticsScreen)); }
    SceneObject& settingsScreen() { return At(GuiPath(GuiScreen::SettingsScreen)); }
    // The value cell of a row, counted from 0; the caption is the cell before it.
    std::string Row(std::size_t i) {
        return Text(GuiPath(GuiScreen::StatisticsScreen) + "/#2/#" + std::to_string(i) + "/#1");
    }
    void TapAndFrame(const std::string& path) {
        scene().Tap(At(path));
        Frame();
    }
};

TEST_F(StatisticsTest, AWalkerCashedInCountsItselfAndItsIncome) {
    Frame();
    game().CreateUndead(1, AlphabeticNotation(250.0), nullptr, ArmourSet{});
    ASSERT_EQ(game().undeadArmy.size(), 1u);
    // Steps until the walker has arrived and left the army. The bound of 20000 frames of 0.031
    // seconds, about 620 seconds of play, keeps a stuck walker from hanging the test.
    for (int i = 0; i < 20000 && !game().undeadArmy.empty(); ++i) Frame(0.031);
    ASSERT_TRUE(game().undeadArmy.empty()) << "the walker never arrived";
    EXPECT_EQ(stats().walkersCashedIn, 1);
    EXPECT_EQ(static_cast<double>(stats().incomeEarned), 250.0);
}

TEST_F(StatisticsTest, EachFinishedVideoCountsOnceForWhicheverScreenAskedForIt) {
    ReleaseFirstFabricator();
    Frame();
    // Each screen that asks for videos hears the service from its first showing on (the
    // boost's from its first frame).
    At(GuiPath(GuiScreen::AdsScreen)).SetActive(true);
    Frame();
    At(GuiPath(GuiScreen::AdsScreen)).SetActive(false);
    // Showing a screen once is enough for it to start listening. Hiding it again lets the cases
    // below check that a closed screen still has its video counted once, not once per listener.
    for (GuiScreen screen :
         {GuiScreen::BatScreen, GuiScreen::OfflineIncomeScreen, GuiScreen::FabricatorScreen}) {
        At(GuiPath(screen)).SetActive(true);
        At(GuiPath(screen)).SetActive(false);
    }
    Frame();
    // The tag says which screen asked for the video, with 0 for none of them; counted is the rise
    // expected in the total.
    struct Case {
        const char* name;
        int tag;
        ShowResult result;
        int counted;
    };
    const Case cases[] = {
        {"boost", 1, ShowResult::Finished, 1},    {"bat", 2, ShowResult::Finished, 1},
        {"offline", 3, ShowResult::Finished, 1},  {"research", 4, ShowResult::Finished, 1},
        {"skipped", 1, ShowResult::Skipped, 0},   {"failed", 2, ShowResult::Failed, 0},
        {"nobody's", 0, ShowResult::Finished, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene and the total keeps growing, so each is measured from its own
        // start.
        const std::int64_t before = stats().videosWatched;
        VideoFor(c.tag, c.result);
        EXPECT_EQ(stats().videosWatched, before + c.counted);
    }
}

TEST_F(StatisticsTest, OfflineIncomeIsCountedAsItIsPaid) {
    Frame();
    auto& offline = Get<Offline_Income_Ui_Sc>(GuiPath(GuiScreen::OfflineIncomeScreen));
    // The second argument is a power of a thousand: 4.0 with 3 is 4 times 1000 cubed, shown as 4B.
    offline.Show(AlphabeticNotation(4.0, 3));
    EXPECT_TRUE(stats().offlineIncomeCollected.isZero());  // offered, not collected yet
    // Collecting raises two figures, the offline income and the income as a whole.
    offline.ExitWithoutAd();
    EXPECT_EQ(stats().offlineIncomeCollected.ToString(), "4B");
    EXPECT_EQ(stats().incomeEarned.ToString(), "4B");
}

TEST_F(StatisticsTest, SkullsAreCountedAsCreditedAndAsPaid) {
    Frame();
    // Earned up to what the balance can hold: the skulls past it are not counted.
    game().skulls = INT_MAX - 800;
    // Fills the balance exactly to INT_MAX, so all 800 count. The second call finds no room and
    // must add nothing to the figure.
    game().EarnSkulls(800);
    EXPECT_EQ(game().skulls, INT_MAX);
    EXPECT_EQ(stats().skullsEarned, 800);
    game().EarnSkulls(800);
    EXPECT_EQ(stats().skullsEarned, 800);

    // An income pack of 200 skulls is paid while a skull is left over, and only then.
    auto& shop = Get<Shop_UI_Sc>(GuiPath(GuiScreen::ShopScreen));
    At(GuiPath(GuiScreen::ShopScreen)).SetActive(true);
    Frame();
    game().skulls = 200;
    // With exactly 200 skulls the purchase is refused, so the spent figure must stay at 0. With
    // 201 it goes through and leaves 1.
    shop.BuyProduct(7);
    EXPECT_EQ(stats().skullsSpent, 0);
    game().skulls = 201;
    shop.BuyProduct(7);
    EXPECT_EQ(game().skulls, 1);
    EXPECT_EQ(stats().skullsSpent, 200);
}

TEST_F(StatisticsTest, TheRatingRewardCountsAsEarned) {
    Frame();
    game().rated = false;
    auto& prompt = Get<Rate_UI_Sc>(GuiPath(GuiScreen::RatingPrompt));
    At(GuiPath(GuiScreen::RatingPrompt)).SetActive(true);
    prompt.DoIt();
    // The reward is checked after the game loses focus and regains it, in that order, as when the
    // player goes off to rate and comes back.
    scene().SendFocus(false);
    scene().SendFocus(true);
    EXPECT_EQ(stats().skullsEarned, 800);
}

TEST_F(StatisticsTest, TimePlayedIsTheFramesTimeAndLeavesABreakOut) {
    Frame();
    const double start = stats().secondsPlayed;
    Run(2.0);
    EXPECT_NEAR(stats().secondsPlayed - start, 2.0, 1e-3);
    session.Suspend();
    // Moves the wall clock on by 90 minutes while the game is suspended. Of that nothing may
    // count, just the single frame of a sixtieth of a second after resuming.
    runtime().clock.ShiftWallClock(TimeSpan::FromMinutes(90));
    session.Resume();
    Frame();
    EXPECT_NEAR(stats().secondsPlayed - start, 2.0 + 1.0 / 60, 1e-3);
}

TEST_F(StatisticsTest, TheBestRateStaysAtItsHighest) {
    ReleaseFirstFabricator();
    Frame();
    Fabricator_Sc& f = Get<Fabricator_Sc>("Fabricators/Fabricator 1");
    f.level = 40;
    // SetType follows each change of level so that the rate calculated next belongs to the new
    // level.
    f.SetType();
    const AlphabeticNotation high = game().CalculateOverallIncome();
    ASSERT_GT(static_cast<double>(high), 0);
    // No frame runs before this check, so the best rate has to be recorded by the calls above.
    EXPECT_EQ(stats().bestIncomePerSecond.ToString(), high.ToString());
    f.level = 2;
    f.SetType();
    const AlphabeticNotation low = game().CalculateOverallIncome();
    // Makes sure the second rate really is lower; otherwise an unchanged best would prove nothing.
    ASSERT_GT(static_cast<double>(high - low), 0);
    EXPECT_EQ(stats().bestIncomePerSecond.ToString(), high.ToString());
}

TEST_F(StatisticsTest, ThePanelOpensOverTheSettingsAndClosesBackToThem) {
    Frame();
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the panel shows two units, so the 5
    // seconds drop out and 1h 02m remains.
    stats().secondsPlayed = 3725;
    stats().incomeEarned = AlphabeticNotation(4.5, 3);
    stats().walkersCashedIn = 1234;
    stats().skullsEarned = 860;
    stats().skullsSpent = 200;
    stats().bestIncomePerSecond = AlphabeticNotation(1.5, 2);
    stats().offlineIncomeCollected = AlphabeticNotation(2.0, 5);
    stats().videosWatched = 9;
    TapAndFrame("GUI/HUD/Settings Button");
    ASSERT_TRUE(settingsScreen().ActiveSelf());
    // Read after the settings screen is open, so that its own click is not counted.
    const int clicks = click().plays;
    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/#5/#4/#0");
    ASSERT_TRUE(panel().ActiveSelf());
    EXPECT_EQ(click().plays, clicks + 1);
    EXPECT_TRUE(settingsScreen().ActiveSelf());
    EXPECT_TRUE(hud().disableUIClick);  // the settings screen keeps it
    // Same order as the panel's rows, and it needs an entry for each of them, since the loop runs
    // to kRowCount without checking this array's length.
    const char* shown[] = {"1h 02m", "4.5B", "1234", "860", "200", "1.5M/S", "2a", "9"};
    for (std::size_t i = 0; i < Statistics_UI_Sc::kRowCount; ++i) {
        EXPECT_EQ(Text(GuiPath(GuiScreen::StatisticsScreen) + "/#2/#" + std::to_string(i) + "/#0"),
                  Statistics_UI_Sc::kRows[i]);
        EXPECT_EQ(Row(i), shown[i]) << Statistics_UI_Sc::kRows[i];
    }
    // While it is open the figures keep up.
    stats().walkersCashedIn = 1240;
    // Allows a little over a second for the row to catch up instead of expecting the new figure on
    // the next frame.
    Run(1.1);
    EXPECT_EQ(Row(2), "1240");

    TapAndFrame(GuiPath(GuiScreen::StatisticsScreen) + "/#1");
    EXPECT_FALSE(panel().ActiveSelf());
    EXPECT_TRUE(settingsScreen().ActiveSelf());
    EXPECT_TRUE(hud().disableUIClick);
    // The lock belongs to the settings screen, so it is released here and not when the panel above
    // it closes.
    TapAndFrame(GuiPath(GuiScreen::SettingsScreen) + "/#6");
    EXPECT_FALSE(settingsScreen().ActiveSelf());
    EXPECT_FALSE(hud().disableUIClick);
}

TEST_F(StatisticsTest, ThePanelShowsAmountsInTheChosenNotation) {
    Frame();
    stats().incomeEarned = AlphabeticNotation(4.5, 3);
    stats().bestIncomePerSecond = AlphabeticNotation(1.5, 2);
    // One change from the default Letters gives scientific. Open has to fill the rows itself, as
    // no frame runs before they are read.
    Get<Settings_UI_Sc>(GuiPath(GuiScreen::SettingsScreen)).ChangeNumberNotation();
    Get<Statistics_UI_Sc>(GuiPath(GuiScreen::StatisticsScreen)).Open();
    EXPECT_EQ(Row(1), "4.50e9");
    EXPECT_EQ(Row(5), "1.50e6/S");
}

// Duration cuts what is below the second unit, so 3659 seconds are still 1h 00m.
TEST(StatisticsDuration, ShowsTheTwoLargestUnitsCutNotRounded) {
    // Pairs of values stand on either side of each change of unit, such as 3599 and 3600. A
    // negative time shows as 0s. The last row, 365250000 days of 86400 seconds, is far beyond a
    // 32-bit count of seconds.
    const struct {
        double seconds;
        const char* shown;
    } rows[] = {
        {0, "0s"},         {0.99, "0s"},
        {59.99, "59s"},    {60, "1m 00s"},
        {61, "1m 01s"},    {3599, "59m 59s"},
        {3600, "1h 00m"},  {3659, "1h 00m"},
        {3660, "1h 01m"},  {86399, "23h 59m"},
        {86400, "1d 00h"}, {90000, "1d 01h"},
        {-5, "0s"},        {3.15576e13, "365250000d 00h"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Statistics_UI_Sc::Duration(r.seconds), r.shown) << r.seconds;
}

}  // namespace
