// Time is paid once: a game in the background is stopped and offered the time away as
// offline income; a game that stays in view without the focus plays on and is offered
// nothing on focus return.
#include <gtest/gtest.h>

#include "MainSceneFixture.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "screens/Rate_UI_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

class SuspendTest : public MainSceneFixture {
protected:
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    Offline_Income_Ui_Sc& offline() { return Get<Offline_Income_Ui_Sc>("GUI/#8"); }
    void SetUp() override {
        MainSceneFixture::SetUp();
        Get<Fabricator_Sc>("Fabricators/Fabricator 1").level = 30;
        game().parts = AlphabeticNotation(1e9);
        Run(2);
        rate = static_cast<double>(game().CalculateOverallIncome());
    }
    bool Saved() {
        std::string text, error;
        return runtime().saveStore.Medium().Read(text, error) == SaveMedium::ReadResult::Read;
    }
    double Offered() { return static_cast<double>(offline().offlineIncome); }
    double rate = 0;
};

TEST_F(SuspendTest, ABackgroundGameStopsAndIsOfferedTheTimeAwayOnReturn) {
    ASSERT_FALSE(Saved());
    session.Suspend();
    EXPECT_TRUE(Saved());
    const long frames = scene().FrameCount();
    const double income = static_cast<double>(game().income);
    Run(120);  // the window keeps stepping while minimised
    EXPECT_EQ(scene().FrameCount(), frames);
    EXPECT_EQ(static_cast<double>(game().income), income);
    EXPECT_EQ(offline().shows, 0);

    session.Resume();
    Frame();
    EXPECT_EQ(scene().FrameCount(), frames + 1);
    EXPECT_FLOAT_EQ(runtime().clock.DeltaTime(), 1.0f / 60);
    ASSERT_EQ(offline().shows, 1);
    EXPECT_NEAR(Offered(), rate * 120, rate * 0.1);
}

// A backend that stops stepping while hidden (a page in the background) gives the whole
// break to the first step: the offer counts all of it, and the frame is an ordinary one.
TEST_F(SuspendTest, TheFirstStepAfterALongBreakIsAnOrdinaryFrame) {
    session.Suspend();
    session.Resume();
    Frame(3600);
    EXPECT_FLOAT_EQ(runtime().clock.DeltaTime(), 1.0f / 60);
    ASSERT_EQ(offline().shows, 1);
    EXPECT_NEAR(Offered(), rate * 3600, rate * 0.1);
}

TEST_F(SuspendTest, AGameInViewWithoutTheFocusPlaysOnAndIsOfferedNothing) {
    session.FocusLost();
    EXPECT_TRUE(Saved());
    const double income = static_cast<double>(game().income);
    Run(120);
    EXPECT_GT(static_cast<double>(game().income), income);  // played, not stopped
    session.FocusGained();
    Frame();
    EXPECT_EQ(offline().shows, 0);
    EXPECT_TRUE(runtime().log.Contains("Trigger"));
}

// Unfocused first, then minimised: the time in view was played, only the time minimised is
// offered, once.
TEST_F(SuspendTest, MinimisedAfterLosingTheFocusOffersOnlyTheMinimisedTime) {
    session.FocusLost();
    Run(60);
    session.Suspend();
    Run(120);
    session.Resume();
    Frame();
    session.FocusGained();
    Frame();
    ASSERT_EQ(offline().shows, 1);
    EXPECT_NEAR(Offered(), rate * 120, rate * 0.1);
}

// The window's first focus may come before the main scene's first frame: the time since the
// save is still offered, once.
class FirstFocusTest : public SuspendTest {
protected:
    void SetUp() override { MainSceneFixture::SetUp(); }
};
TEST_F(FirstFocusTest, FocusEventsBeforeTheFirstFrameKeepTheOfferOfTheTimeSinceTheSave) {
    Get<Fabricator_Sc>("Fabricators/Fabricator 1").level = 30;
    game().offlineDate = runtime().clock.Now().AddHours(-1);  // as a save leaves it
    session.Suspend();  // a window is created hidden, then shown
    Frame(0.1);
    session.Resume();
    session.FocusLost();
    session.FocusGained();
    Frame();
    ASSERT_GE(offline().shows, 1);
    const double rate = static_cast<double>(game().CalculateOverallIncome());
    EXPECT_NEAR(Offered(), rate * 3600, rate * 1);
}

// Focus return in view still reaches the rest of the game: the rating prompt thanks the
// player who went to the store page.
TEST_F(SuspendTest, FocusReturnInViewStillReachesTheRatingPrompt) {
    Get<Rate_UI_Sc>("GUI/#10").rate = true;
    session.FocusLost();
    Run(1);
    session.FocusGained();
    Frame();
    EXPECT_TRUE(At("GUI/#10/#1").ActiveSelf());
}

}  // namespace
