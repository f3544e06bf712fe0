// Time is paid once: a game in the background is stopped and offered the time away as
// offline income; a game that stays in view without the focus plays on and is offered
// nothing on focus return.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "MainSceneFixture.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "platform/engine/Widgets.h"
#include "screens/GuiScreens.h"
#include "screens/Rate_UI_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

class SuspendTest : public MainSceneFixture {
protected:
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    Offline_Income_Ui_Sc& offline() {
        return Get<Offline_Income_Ui_Sc>(GuiPath(GuiScreen::OfflineIncomeScreen));
    }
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
    // The moment the last save says the game was left.
    DateTime SavedOfflineDate() {
        std::string text, error;
        runtime().saveStore.Medium().Read(text, error);
        auto saved = nlohmann::json::parse(text)["keys"]["MainScene"]["Main"]["Undead_Creation_Sc"];
        return {saved["offlineDate"]["ticks"].get<std::int64_t>()};
    }
    double Offered() { return static_cast<double>(offline().offlineIncome); }
    std::string BoostText() { return scene().Find("Ads Timer Text")->Get<TextLabel>()->text; }
    DateTime Now() { return runtime().clock.Now(); }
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

// A machine asleep with the game in view (or a frozen page): no word from the backend, only
// the wall clock moved on between two frames. That is time away, offered once.
TEST_F(SuspendTest, AWallClockGapBetweenTwoFramesIsTimeAwayOfferedOnce) {
    game().bonusDateTimer = Now().AddHours(1);
    Run(1.5);
    ASSERT_EQ(BoostText(), "0:59");
    const DateTime before = Now();
    const double twoDays = 2 * 24 * 3600.0;
    session.StepFrame(1.0 / 60, twoDays);
    EXPECT_NEAR((Now() - before).TotalSeconds(), twoDays, 1e-3);
    EXPECT_FLOAT_EQ(runtime().clock.DeltaTime(), 1.0f / 60);
    ASSERT_EQ(offline().shows, 1);
    // Doubled for the hour of boost that was left, single after it.
    EXPECT_NEAR(Offered(), rate * (twoDays + 3600), rate * 10);
    EXPECT_EQ(BoostText(), "00:00");
    EXPECT_EQ(game().adsMultiplikator, 1);
    EXPECT_EQ(SavedOfflineDate(), Now());
    Run(2);
    EXPECT_EQ(offline().shows, 1);
}

TEST_F(SuspendTest, AWallGapUpToTheLongestFrameIsAnOrdinaryFrame) {
    struct Case {
        double gap;
        bool away;
    };
    const double edge = GameSession::kLongestFrameGap;
    const Case cases[] = {{edge, false}, {std::nextafter(edge, 2 * edge), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        const int shows = offline().shows;
        const long frames = scene().FrameCount();
        const DateTime before = Now();
        session.StepFrame(1.0 / 60, c.gap);
        EXPECT_EQ(scene().FrameCount(), frames + 1);
        EXPECT_FLOAT_EQ(runtime().clock.DeltaTime(), 1.0f / 60);
        EXPECT_NEAR((Now() - before).TotalSeconds(), c.away ? c.gap : 1.0 / 60, 1e-6);
        EXPECT_EQ(offline().shows, shows + (c.away ? 1 : 0));
        if (c.away) {
            EXPECT_NEAR(Offered(), rate * c.gap, rate * 0.1);
        }
        offline().ExitWithoutAd();
    }
}

// Asleep while minimised, or on the frame that ends the break: the gap is part of the one
// break, offered once.
TEST_F(SuspendTest, AWallGapDuringABreakIsPartOfIt) {
    for (bool minimised : {true, false}) {
        SCOPED_TRACE(minimised ? "asleep while minimised" : "asleep as the window came back");
        const int shows = offline().shows;
        session.Suspend();
        if (minimised) session.StepFrame(1.0 / 60, 3600);
        session.Resume();
        session.StepFrame(1.0 / 60, minimised ? 1.0 / 60 : 3600);
        Run(1);
        ASSERT_EQ(offline().shows, shows + 1);
        EXPECT_NEAR(Offered(), rate * 3600, rate * 1);
        offline().ExitWithoutAd();
    }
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

// A window that gets and loses the focus before the main scene's first frame, never hidden:
// the time since the save is still to be offered on the first frame. From the first frame
// on, a focus loss and gain in view offers nothing more.
TEST_F(FirstFocusTest, AFocusLossAndGainBeforeTheFirstFrameKeepTheTimeSinceTheSave) {
    Get<Fabricator_Sc>("Fabricators/Fabricator 1").level = 30;
    game().offlineDate = Now().AddHours(-1);  // as a save leaves it
    session.FocusLost();
    session.FocusGained();
    Frame();
    const double rate = static_cast<double>(game().CalculateOverallIncome());
    ASSERT_GE(offline().shows, 1);
    EXPECT_NEAR(Offered(), rate * 3600, rate * 1);
    offline().ExitWithoutAd();

    const int shows = offline().shows;
    ASSERT_EQ(scene().FrameCount(), 1);
    session.FocusLost();
    Run(60);
    session.FocusGained();
    Frame();
    EXPECT_EQ(offline().shows, shows);
}

// Focus return in view still reaches the rest of the game: the rating prompt thanks the
// player who went to the store page.
TEST_F(SuspendTest, FocusReturnInViewStillReachesTheRatingPrompt) {
    Get<Rate_UI_Sc>(GuiPath(GuiScreen::RatingPrompt)).rate = true;
    session.FocusLost();
    Run(1);
    session.FocusGained();
    Frame();
    EXPECT_TRUE(At(GuiPath(GuiScreen::RatingPrompt) + "/#1").ActiveSelf());
}

}  // namespace
