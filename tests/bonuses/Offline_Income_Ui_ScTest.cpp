/*
 * Drives the offline income screen as a player does, through its panels, its buttons and the
 * rewarded video, and checks the income, the texts and the UI lock that result. The fixture starts
 * each test from an income of 1000. Show opens the offer panel; collecting there grants the amount
 * once, while a video watched to its end swaps in the result panel, which grants three times the
 * amount when it is closed. Later tests cover what happens between offers, after time away and
 * across a reload of the scene.
 */
#include <gtest/gtest.h>

#include "BonusFixture.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "screens/GuiScreens.h"

namespace {

class Offline_Income_Ui_ScTest : public BonusFixture {
protected:
    void SetUp() override {
        BonusFixture::SetUp();
        Frame();
        // Set after the frame, so whatever the first frame does to the income is overwritten and
        // the expected sums start from exactly 1000.
        game().income = AlphabeticNotation(1000);
    }
    Offline_Income_Ui_Sc& offline() {
        return Get<Offline_Income_Ui_Sc>(GuiPath(GuiScreen::OfflineIncomeScreen));
    }
    SceneObject& screen() { return At(GuiPath(GuiScreen::OfflineIncomeScreen)); }
    SceneObject& offer() { return At(GuiPath(GuiScreen::OfflineIncomeScreen) + "/#0"); }
    SceneObject& result() { return At(GuiPath(GuiScreen::OfflineIncomeScreen) + "/#1"); }
    std::string OfferText() { return Text(GuiPath(GuiScreen::OfflineIncomeScreen) + "/#0/#1"); }
    std::string ResultText() { return Text(GuiPath(GuiScreen::OfflineIncomeScreen) + "/#1/#1"); }
    std::string Income() { return game().income.ToString(); }
    // Runs a frame after the tap, so anything that waits for the next update has happened before
    // the caller checks.
    void Tap(const std::string& path) {
        scene().Tap(At(path));
        Frame();
    }
    // Needs the offer panel open. The tap already runs one frame; PlayClip then runs at least one
    // more and goes on until the service stops showing the clip.
    void WatchToTheEnd() {
        Tap(GuiPath(GuiScreen::OfflineIncomeScreen) + "/Offer/Triple");
        PlayClip();
    }
};

TEST_F(Offline_Income_Ui_ScTest, ShowOffersTheAmountWithoutTakingTheLock) {
    offline().Show(AlphabeticNotation(2500));
    EXPECT_TRUE(screen().ActiveSelf());
    EXPECT_TRUE(offer().ActiveSelf());
    EXPECT_FALSE(result().ActiveSelf());
    EXPECT_EQ(OfferText(), "Offline Income\n2.5K");
    EXPECT_FALSE(hud().disableUIClick);
    EXPECT_EQ(Income(), "1K");  // nothing granted before it is collected
}

TEST_F(Offline_Income_Ui_ScTest, CollectingGrantsOnceOrThreeTimesAfterAVideo) {
    struct Case {
        const char* name;
        bool watch;
        const char* income;  // 1000 + 2500 × factor
    };
    const Case cases[] = {{"once", false, "3.5K"}, {"after a video", true, "8.5K"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one scene, and the first leaves 3.5K behind, so the income goes back to
        // 1000 before the second.
        game().income = AlphabeticNotation(1000);
        offline().Show(AlphabeticNotation(2500));
        if (c.watch) {
            WatchToTheEnd();
            EXPECT_EQ(game().ad, Offline_Income_Ui_Sc::kTag);
            EXPECT_TRUE(result().ActiveSelf());
            EXPECT_FALSE(offer().ActiveSelf());
            EXPECT_EQ(ResultText(), "You earned\n7.5K");
            EXPECT_EQ(Income(), "1K");  // granted only when the result panel is closed
        }
        // Show does not take the lock, so it is taken by hand here; otherwise the check below that
        // collecting frees it would pass without proving anything.
        hud().disableUIClick = true;
        // Counted after the video, so the tap on Triple is left out and the difference below comes
        // from the collecting tap alone.
        int plays = click().plays;
        Tap(c.watch ? GuiPath(GuiScreen::OfflineIncomeScreen) + "/Result/Collect"
                    : GuiPath(GuiScreen::OfflineIncomeScreen) + "/Offer/Collect");
        EXPECT_EQ(Income(), c.income);
        EXPECT_EQ(scene().Find("Income Text")->Get<TextLabel>()->text, c.income);
        EXPECT_FALSE(screen().ActiveSelf());
        EXPECT_FALSE(hud().disableUIClick);
        EXPECT_EQ(click().plays, plays + 1);
    }
}

TEST_F(Offline_Income_Ui_ScTest, EveryFinishedReportFreesTheLockButOnlyOursShowsTheResult) {
    struct Case {
        const char* name;
        int tag;
        ShowResult result;
        bool resultPanel;
        bool warning;
    };
    const Case cases[] = {
        {"ours", Offline_Income_Ui_Sc::kTag, ShowResult::Finished, true, false},
        {"ours skipped", Offline_Income_Ui_Sc::kTag, ShowResult::Skipped, false, false},
        {"ours failed", Offline_Income_Ui_Sc::kTag, ShowResult::Failed, false, true},
        {"boost", 1, ShowResult::Finished, false, false},
        {"bat", 2, ShowResult::Finished, false, false},
        {"research", 4, ShowResult::Finished, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the warning logged by the failed case would still be found in the cases
        // after it.
        runtime().log.Clear();
        offline().Show(AlphabeticNotation(2500));
        hud().disableUIClick = true;
        // Goes straight to the service with the case's tag instead of tapping Triple, so the
        // screen also hears reports for videos it did not ask for.
        VideoFor(c.tag, c.result);
        EXPECT_FALSE(hud().disableUIClick);
        EXPECT_EQ(result().ActiveSelf(), c.resultPanel);
        EXPECT_EQ(offer().ActiveSelf(), !c.resultPanel);
        EXPECT_EQ(Logged("The ad did not finish due to an error."), c.warning);
        // Holds for the finished case too: its 7500 waits in the result panel and is not yet
        // income.
        EXPECT_EQ(Income(), "1K");
        // Closes the screen while a watched amount may still be pending; the next Show would grant
        // it and spoil that case's 1K. The income is then reset, since closing may have changed
        // it.
        offline().ExitWithoutAd();
        game().income = AlphabeticNotation(1000);
    }
}

TEST_F(Offline_Income_Ui_ScTest, NotReadyLogsAndKeepsTheOffer) {
    offline().Show(AlphabeticNotation(2500));
    video().SetAvailable(false);
    // A known tag to start from, so the check below shows that the refused tap did not claim the
    // video for this screen.
    game().ad = 0;
    Tap(GuiPath(GuiScreen::OfflineIncomeScreen) + "/Offer/Triple");
    // Nothing is playing, so this runs a single frame and returns.
    PlayClip();
    EXPECT_TRUE(Logged("Rewarded video is not ready at the moment! Please try again later!"));
    EXPECT_EQ(game().ad, 0);
    EXPECT_TRUE(offer().ActiveSelf());
}

// An offer that was not watched is dropped by the next one. Granting both would give 1000 + 2500 +
// 2600, shown as 6.1K.
TEST_F(Offline_Income_Ui_ScTest, ASecondOfferReplacesTheFirst) {
    offline().Show(AlphabeticNotation(2500));
    offline().Show(AlphabeticNotation(2600));  // the same time away, offered again
    EXPECT_EQ(OfferText(), "Offline Income\n2.6K");
    Tap(GuiPath(GuiScreen::OfflineIncomeScreen) + "/Offer/Collect");
    EXPECT_EQ(Income(), "3.6K");  // 1000 + 2600, not both
}

TEST_F(Offline_Income_Ui_ScTest, AWatchedAmountIsGrantedWhenTheNextOneComes) {
    offline().Show(AlphabeticNotation(2500));
    WatchToTheEnd();
    offline().Show(AlphabeticNotation(500));
    // Read straight after Show, with no frame between, so the grant has to happen inside that
    // call. The new 500 is not part of it; collecting adds it later, 8500 + 500 = 9000.
    EXPECT_EQ(Income(), "8.5K");  // 1000 + 3 × 2500
    EXPECT_TRUE(offer().ActiveSelf());
    EXPECT_FALSE(result().ActiveSelf());
    EXPECT_EQ(OfferText(), "Offline Income\n500.00");
    Tap(GuiPath(GuiScreen::OfflineIncomeScreen) + "/Offer/Collect");
    EXPECT_EQ(Income(), "9K");
}

TEST_F(Offline_Income_Ui_ScTest, TheControllerOffersTheTimeAwayAtTheRate) {
    ReleaseFirstFabricator();
    Frame();
    // Taken before the focus is lost, as the expected offer is this rate times the 600 seconds
    // away.
    AlphabeticNotation rate = game().CalculateOverallIncome();
    scene().SendFocus(false);
    // The clock moves between losing and regaining the focus with no frame run, so the time away
    // comes from the shift and not from play.
    runtime().clock.ShiftWallClock(TimeSpan::FromSeconds(600));
    scene().SendFocus(true);
    ASSERT_TRUE(screen().ActiveSelf());
    EXPECT_EQ(OfferText(), "Offline Income\n" + (rate * 600.0).ToString());
    Tap(GuiPath(GuiScreen::OfflineIncomeScreen) + "/Offer/Collect");
    EXPECT_EQ(Income(), (AlphabeticNotation(1000) + rate * 600.0).ToString());
}

TEST_F(Offline_Income_Ui_ScTest, AReloadedSceneLeavesNoListenerOfTheOldOneBehind) {
    offline().Show(AlphabeticNotation(2500));  // joins the service
    ASSERT_TRUE(session.LoadMainScene());
    // SetUp changed the tutorial of the old scene; the new scene has its own, which needs the same
    // phase.
    Get<Undead_Creation_Sc>("Main").tutorial->phase = 29;
    Frame();
    offline().Show(AlphabeticNotation(2500));
    WatchToTheEnd();  // the report reaches only the new scene's screens
    EXPECT_TRUE(result().ActiveSelf());
}

}  // namespace
