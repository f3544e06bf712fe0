// The player's statistics: each figure counted where the game does the thing.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "bonuses/BonusFixture.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "screens/GuiScreens.h"
#include "screens/Rate_UI_Sc.h"
#include "screens/Shop_UI_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

class StatisticsTest : public BonusFixture {
protected:
    PlayerStatistics& stats() { return game().statistics; }
};

TEST_F(StatisticsTest, AWalkerCashedInCountsItselfAndItsIncome) {
    Frame();
    game().CreateUndead(1, AlphabeticNotation(250.0), nullptr, ArmourSet{});
    ASSERT_EQ(game().undeadArmy.size(), 1u);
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
    for (GuiScreen screen :
         {GuiScreen::BatScreen, GuiScreen::OfflineIncomeScreen, GuiScreen::FabricatorScreen}) {
        At(GuiPath(screen)).SetActive(true);
        At(GuiPath(screen)).SetActive(false);
    }
    Frame();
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
        const std::int64_t before = stats().videosWatched;
        VideoFor(c.tag, c.result);
        EXPECT_EQ(stats().videosWatched, before + c.counted);
    }
}

TEST_F(StatisticsTest, OfflineIncomeIsCountedAsItIsPaid) {
    Frame();
    auto& offline = Get<Offline_Income_Ui_Sc>(GuiPath(GuiScreen::OfflineIncomeScreen));
    offline.Show(AlphabeticNotation(4.0, 3));
    EXPECT_TRUE(stats().offlineIncomeCollected.isZero());  // offered, not collected yet
    offline.ExitWithoutAd();
    EXPECT_EQ(stats().offlineIncomeCollected.ToString(), "4B");
    EXPECT_EQ(stats().incomeEarned.ToString(), "4B");
}

TEST_F(StatisticsTest, SkullsAreCountedAsCreditedAndAsPaid) {
    Frame();
    // Earned up to what the balance can hold: the skulls past it are not counted.
    game().skulls = INT_MAX - 800;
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
    f.SetType();
    const AlphabeticNotation high = game().CalculateOverallIncome();
    ASSERT_GT(static_cast<double>(high), 0);
    EXPECT_EQ(stats().bestIncomePerSecond.ToString(), high.ToString());
    f.level = 2;
    f.SetType();
    const AlphabeticNotation low = game().CalculateOverallIncome();
    ASSERT_GT(static_cast<double>(high - low), 0);
    EXPECT_EQ(stats().bestIncomePerSecond.ToString(), high.ToString());
}

}  // namespace
