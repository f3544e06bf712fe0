/*
 * Checks how the fabricator screen shows, starts and speeds up research. Tests write levels, end
 * times and skulls straight into the scene's objects, call the screen's methods, and read the
 * result back from child objects addressed by index path, where {9} is the research panel and {9,
 * 3} the speed-up panel inside it. At most one research runs in the whole game, held in
 * game().upgradeInProgress, while its end time lies in the fabricator's own upgradeDatetime. Panel
 * texts are drawn on opening and refreshed at intervals, so state must be set before a panel
 * opens.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screens/FabricatorScreenFixture.h"
#include "screens/GuiScreens.h"

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kFaded{255, 255, 255, 125};
constexpr Color32 kOrange{248, 117, 0, 255};

class FabricatorResearchTest : public FabricatorScreenFixture {
protected:
    // Fabricator 1 at `level` with `researchLvl` finished, the screen open on it.
    void Open(int level, int researchLvl) {
        // Levels go in before the frame and before Show(), because showing a fabricator still at
        // level 0 tries to release it instead of opening the screen.
        Fab(1).level = level;
        Fab(1).researchLvl = researchLvl;
        // Fabricator 2 is released as well, so that tests can let it hold the running research.
        Fab(2).level = 1;
        Frame();
        ui().Show(&Fab(1));
    }
    // Puts a research in progress without going through the screen's own checks. The end is an
    // absolute time, so it comes nearer as the clock advances, and a negative minutesLeft makes
    // the research overdue. This name hides MainSceneFixture::Run, which has to be called with its
    // class name here.
    void Run(Fabricator_Sc& f, double minutesLeft) {
        f.upgradeDatetime = Now() + TimeSpan::FromMinutes(minutesLeft);
        game().upgradeInProgress = &f;
    }
    // Goes below zero once the end time has passed.
    double MinutesLeft(Fabricator_Sc& f) { return (f.upgradeDatetime - Now()).TotalMinutes(); }
    bool SpeedUpShown() { return Screen({9, 3}).ActiveSelf(); }
    bool WatchAdShown() { return Screen({9, 3, 1, 1}).ActiveSelf(); }
};

// ---------------------------------------------------------------- the five slots

struct Slot {
    bool enabled;
    // `button` is the tint of the button itself, `images` the tint shared by the picture at {9, 1,
    // k} and the one inside the button.
    Color32 button, images;
    bool badge;
    std::string text;
};
// A finished slot cannot be tapped, yet its button keeps full opacity; the orange pictures mark it
// as done.
const Slot kDone{false, kWhite, kOrange, false, ""};
const Slot kNext{true, kWhite, kWhite, false, ""};
const Slot kLater{false, kFaded, kFaded, false, ""};
// A running slot stays tappable although it is faded, unlike the later and locked ones.
Slot Running(std::string time) {
    return {true, kFaded, kFaded, true, std::move(time)};
}
// Used where the fabricator's level is too low, which takes precedence over the slot merely
// waiting its turn.
Slot Locked(int level) {
    return {false, kFaded, kFaded, false, "Lvl. " + std::to_string(level)};
}

struct Panel {
    const char* name;
    int level, researchLvl;
    int runningOn;  // fabricator type whose research runs, 0: none
    std::vector<Slot> slots;
};

class ResearchSlotTest : public FabricatorResearchTest,
                         public ::testing::WithParamInterface<Panel> {};

// Slot k stands for research k + 1, so with researchLvl 2 the slots 0 and 1 are done and slot 2 is
// next.
TEST_P(ResearchSlotTest, SlotsShowTheirState) {
    const Panel& p = GetParam();
    Open(p.level, p.researchLvl);
    // 61 minutes is just over an hour, which makes the badge text use the hour form, "1H:1M".
    if (p.runningOn) Run(Fab(p.runningOn), 61);
    ui().OpenResearchScreen();
    ASSERT_TRUE(Screen({9}).ActiveSelf());
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const Slot& want = p.slots[k];
        EXPECT_EQ(Screen({9, 2, k}).Get<Button>()->interactable, want.enabled);
        EXPECT_EQ(Picture({9, 2, k}).color, want.button);
        EXPECT_EQ(Picture({9, 1, k}).color, want.images);
        EXPECT_EQ(Picture({9, 2, k, 1}).color, want.images);
        EXPECT_EQ(Screen({9, 2, k, 2}).ActiveSelf(), want.badge);
        EXPECT_EQ(Text({9, 2, k, 3}).text, want.text);
    }
}

// At level 249 slot 2 is next in turn but needs 250, so it is locked. At 260 with one research
// done that same slot has its level and merely waits for slot 1. In the last case a research on
// fabricator 2 leaves slot 0 of fabricator 1 tappable.
INSTANTIATE_TEST_SUITE_P(
    States, ResearchSlotTest,
    ::testing::Values(
        Panel{"RunningHere", 260, 2, 1, {kDone, kDone, Running("1H:1M"), Locked(400), Locked(600)}},
        Panel{"OneLevelShort", 249, 2, 0, {kDone, kDone, Locked(250), Locked(400), Locked(600)}},
        Panel{"NextAndLater", 260, 1, 0, {kDone, kNext, kLater, Locked(400), Locked(600)}},
        Panel{"RunningElsewhere", 700, 0, 2, {kNext, kLater, kLater, kLater, kLater}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimeText {
    double minutes;
    const char* text;
};

TEST(ResearchTimeText, HoursAndMinutesAboveAnHourElseWholeMinutes) {
    // The hour form starts above 60 minutes, so exactly 60 stays "60M". Fractions are cut off, not
    // rounded: 125.5 minutes are 2 hours and 5.5 minutes, shown as "2H:5M". Overdue time reads
    // "0M" rather than a negative number.
    for (TimeText c : {TimeText{59.9, "59M"}, TimeText{60, "60M"}, TimeText{61, "1H:1M"},
                       TimeText{125.5, "2H:5M"}, TimeText{540, "9H:0M"}, TimeText{-0.5, "0M"}})
        EXPECT_EQ(Fabricator_UI_Sc::RemainingTimeText(TimeSpan::FromMinutes(c.minutes)), c.text)
            << c.minutes;
}

TEST_F(FabricatorResearchTest, TheOpenPanelTicksDownEvery30Seconds) {
    Open(10, 0);
    Run(Fab(1), 59.9);
    ui().OpenResearchScreen();
    EXPECT_EQ(Text({9, 2, 0, 3}).text, "59M");
    // Moving the end time, not the clock, changes the true value at once, so the label can show it
    // only after a refresh.
    Fab(1).upgradeDatetime = Fab(1).upgradeDatetime - TimeSpan::FromMinutes(10);
    // 20 seconds is short of the 30-second refresh, so the old text must still stand.
    Frame(20);
    EXPECT_EQ(Text({9, 2, 0, 3}).text, "59M");
    Frame(11);
    EXPECT_EQ(Text({9, 2, 0, 3}).text, "49M");  // 49.4 minutes after 31 seconds
}

// ---------------------------------------------------------------- starting a research

TEST_F(FabricatorResearchTest, EachResearchRunsForItsDuration) {
    const double hours[] = {1, 2, 3, 6, 9};
    for (int n = 1; n <= 5; ++n) {
        // Research n is accepted only with n - 1 finished, and level 600 is enough for all five.
        Open(600, n - 1);
        // Without this the research from the previous round would still be running, and the tap
        // would lead to it instead of starting a new one.
        game().upgradeInProgress = nullptr;
        ui().BuyresearchUpgrade(n);
        EXPECT_EQ(game().upgradeInProgress, &Fab(1)) << n;
        // No frame runs between the purchase and this check, so the clock stands still and the
        // ticks can match exactly.
        EXPECT_EQ((Fab(1).upgradeDatetime - Now()).ticks, TimeSpan::FromHours(hours[n - 1]).ticks);
        EXPECT_TRUE(Screen({9, 2, static_cast<size_t>(n - 1), 2}).ActiveSelf());
    }
}

struct Refused {
    const char* name;
    // `upgrade` counts from 1, so the next valid one is researchLvl + 1.
    int level, researchLvl, upgrade;
};

class ResearchRefusalTest : public FabricatorResearchTest,
                            public ::testing::WithParamInterface<Refused> {};

TEST_P(ResearchRefusalTest, ResearchOutOfOrderOrBelowItsLevelIsIgnored) {
    const Refused& r = GetParam();
    Open(r.level, r.researchLvl);
    ui().BuyresearchUpgrade(r.upgrade);
    EXPECT_EQ(game().upgradeInProgress, nullptr);
    EXPECT_EQ(Fab(1).upgradeDatetime, DateTime::MinValue());
}

// Level249 and Level9 ask for the research next in turn with too low a level. The others have
// level enough but name a research already done, one ahead of its turn, or a sixth that does not
// exist.
INSTANTIATE_TEST_SUITE_P(Cases, ResearchRefusalTest,
                         ::testing::Values(Refused{"Level249", 249, 2, 3},
                                           Refused{"AlreadyDone", 600, 2, 1},
                                           Refused{"Skipping", 600, 0, 2},
                                           Refused{"AllDone", 600, 5, 6},
                                           Refused{"Level9", 9, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FabricatorResearchTest, AnyResearchTapLeadsToTheOneRunningResearch) {
    Open(100, 1);
    // Set after Open(), which puts fabricator 2 back to level 1; the title checked below shows
    // this 10.
    Fab(2).level = 10;
    Run(Fab(2), 30);
    DateTime before = Fab(2).upgradeDatetime;
    // The screen shows fabricator 1, but the tap switches it to fabricator 2 and opens both panels
    // there. The running research keeps its end time and none starts on fabricator 1.
    ui().BuyresearchUpgrade(2);
    EXPECT_EQ(ui().undead, &Fab(2));
    EXPECT_TRUE(Screen({9}).ActiveSelf());
    EXPECT_TRUE(SpeedUpShown());
    EXPECT_EQ(Text({1, 1}).text, "Archer Lvl: 10");
    EXPECT_EQ(game().upgradeInProgress, &Fab(2));
    EXPECT_EQ(Fab(2).upgradeDatetime, before);
    EXPECT_EQ(Fab(1).upgradeDatetime, DateTime::MinValue());
}

TEST_F(FabricatorResearchTest, ClosingThePanelsShowsTheScreenAgain) {
    Open(10, 0);
    Run(Fab(1), 30);
    ui().OpenResearchScreen();
    ui().ShowSpeedUpResearchScreen();
    // The panels close one layer at a time: first the speed-up panel, leaving the research panel,
    // then that one, leaving the fabricator screen.
    ui().CloseSpeedUpResearchScreen();
    EXPECT_FALSE(SpeedUpShown());
    EXPECT_TRUE(Screen({9}).ActiveSelf());
    ui().CloseResearchScreen();
    EXPECT_FALSE(Screen({9}).ActiveSelf());
    EXPECT_TRUE(At(GuiPath(GuiScreen::FabricatorScreen)).ActiveSelf());
}

// ---------------------------------------------------------------- speed-up with skulls

TEST_F(FabricatorResearchTest, TheSpeedUpPanelOffersAFifthForAVideoOrTheMinutesInSkulls) {
    Open(10, 0);
    Run(Fab(1), 100);
    // Fewer skulls than the price, to show that the panel still opens and writes the balance in
    // brackets: one skull per minute gives 100, and a fifth of 100 minutes is the 20 offered for a
    // video.
    game().skulls = 30;
    ui().ShowSpeedUpResearchScreen();
    EXPECT_TRUE(SpeedUpShown());
    EXPECT_EQ(Text({9, 3, 1, 0, 0}).text, "1H:40M");
    EXPECT_EQ(Text({9, 3, 1, 1, 0}).text, "Watch Ad\n-20Min");
    EXPECT_EQ(Text({9, 3, 1, 2, 0}).text, "Skip\n100(30)");
    EXPECT_EQ(Picture({9, 3, 1, 0, 1}).sprite, runtime().resources.LoadAll("UI")[1]);
    EXPECT_TRUE(WatchAdShown());
    EXPECT_EQ(ui().GetSpeedUpResearchCost(), 100);
}

TEST_F(FabricatorResearchTest, TheSkullPriceMustBeExceeded) {
    Open(10, 0);
    Run(Fab(1), 59.9);
    // Started minutes are not charged: 59.9 minutes cost 59 skulls.
    ASSERT_EQ(ui().GetSpeedUpResearchCost(), 59);
    ui().OpenResearchScreen();
    ui().ShowSpeedUpResearchScreen();

    game().skulls = 59;
    ui().BuySpeedUp();
    EXPECT_EQ(Fab(1).researchLvl, 0);
    EXPECT_EQ(game().upgradeInProgress, &Fab(1));
    EXPECT_EQ(game().skulls, 59);

    // One more than the price is the smallest balance that buys; 60 - 59 leaves 1.
    game().skulls = 60;
    ui().BuySpeedUp();
    EXPECT_EQ(Fab(1).researchLvl, 1);
    EXPECT_EQ(game().skulls, 1);
    EXPECT_EQ(game().upgradeInProgress, nullptr);
    EXPECT_FALSE(SpeedUpShown());
    // The slot is redrawn as done within the purchase itself, as no frame has run since.
    EXPECT_EQ(Picture({9, 1, 0}).color, kOrange);
    // Finishing the first research also fills armour slot 0, which must hold neither nothing nor
    // the `empty` placeholder.
    EXPECT_FALSE(Fab(1).armour[0].IsNone() || Fab(1).armour[0] == Fab(1).empty);
}

// An overdue research the research check has not finished yet must not pay skulls out.
TEST_F(FabricatorResearchTest, AnOverdueResearchCostsNothingRatherThanPayingOut) {
    Open(10, 0);
    Run(Fab(1), -30);
    game().skulls = 5;
    // The price stops at zero; taken as -30 it would raise the balance from 5 to 35.
    EXPECT_EQ(ui().GetSpeedUpResearchCost(), 0);
    ui().BuySpeedUp();
    EXPECT_EQ(game().skulls, 5);
    EXPECT_EQ(Fab(1).researchLvl, 1);
}

TEST_F(FabricatorResearchTest, NoSpeedUpWithoutARunningResearchOnTheShownFabricator) {
    Open(10, 0);
    Run(Fab(2), 30);
    // Far more than 30 minutes cost, so a lack of skulls cannot be why nothing is bought.
    game().skulls = 500;
    ui().BuySpeedUp();  // the screen shows fabricator 1, whose research does not run
    EXPECT_EQ(Fab(1).researchLvl, 0);
    EXPECT_EQ(Fab(2).researchLvl, 0);
    EXPECT_EQ(game().skulls, 500);
}

// ---------------------------------------------------------------- speed-up by video

TEST_F(FabricatorResearchTest, OneVideoPerResearchLevelTakesAFifthOff) {
    Open(10, 0);
    Run(Fab(1), 100);
    ui().ShowSpeedUpResearchScreen();
    game().ad = Fabricator_UI_Sc::kAdTag;
    // Calls the ad callback directly, with the tag set as if this screen had started the clip.
    ui().Finished("rewardedVideo", ShowResult::Finished);
    EXPECT_DOUBLE_EQ(MinutesLeft(Fab(1)), 80);
    // researchAds goes from -1 to 0, the current researchLvl, and with that the offer of another
    // video disappears for this level.
    EXPECT_EQ(Fab(1).researchAds, 0);
    EXPECT_FALSE(WatchAdShown());
    EXPECT_EQ(Text({9, 3, 1, 2, 0}).text, "Skip\n80(0)");
    EXPECT_EQ(game().upgradeInProgress, &Fab(1));
    EXPECT_EQ(game().ad, Fabricator_UI_Sc::kAdTag);
}

TEST_F(FabricatorResearchTest, AVideoThatUsesUpTheTimeFinishesTheResearchFree) {
    Open(10, 0);
    // Already overdue, so the reward has no time left to shorten and completes the research,
    // without touching the skulls.
    Run(Fab(1), -0.5);
    game().skulls = 7;
    game().ad = Fabricator_UI_Sc::kAdTag;
    ui().Finished("rewardedVideo", ShowResult::Finished);
    EXPECT_EQ(Fab(1).researchLvl, 1);
    EXPECT_EQ(game().upgradeInProgress, nullptr);
    EXPECT_EQ(game().skulls, 7);
}

TEST_F(FabricatorResearchTest, AVideoAfterTheResearchCheckFinishedItGivesNoSecondLevel) {
    Open(10, 0);
    // Overdue by 12 seconds, so the next research check completes it before the video reports
    // back.
    Run(Fab(1), -0.2);
    game().ad = Fabricator_UI_Sc::kAdTag;
    Frame(5.1);  // the research check finishes it while the clip plays
    ASSERT_EQ(Fab(1).researchLvl, 1);
    // The tag still matches, but no research is running any more, so the late reward must not
    // raise the level to 2.
    ui().Finished("rewardedVideo", ShowResult::Finished);
    EXPECT_EQ(Fab(1).researchLvl, 1);
}

TEST_F(FabricatorResearchTest, TheServiceClipEndsInTheReward) {
    Open(10, 0);
    ui().ShowRewardedVideo();
    // A fifth off 101 minutes leaves 80.8, and the clip's own running time takes off a little
    // more, which gives the range from 80 to 81 below.
    Run(Fab(1), 101);
    EXPECT_EQ(game().ad, Fabricator_UI_Sc::kAdTag);
    // The extra second carries the clock past the end of the clip, so that the service reports it
    // as finished.
    MainSceneFixture::Run(runtime().rewardedVideo.ClipSeconds() + 1);
    EXPECT_GT(MinutesLeft(Fab(1)), 80);
    EXPECT_LT(MinutesLeft(Fab(1)), 81);
    EXPECT_EQ(Fab(1).researchAds, 0);
}

TEST_F(FabricatorResearchTest, NoVideoReadyOnlyWritesTheLog) {
    Open(10, 0);
    Run(Fab(1), 100);
    runtime().rewardedVideo.SetAvailable(false);
    ui().ShowRewardedVideo();
    EXPECT_TRUE(runtime().log.Contains(
        "Rewarded video is not ready at the moment! Please try again later!"));
    // The tag stays unset, so no later report can be taken for a video of this screen.
    EXPECT_EQ(game().ad, 0);
    EXPECT_FALSE(runtime().rewardedVideo.IsShowing());
}

struct Report {
    int ad;
    ShowResult result;
};

class ResearchVideoReportTest : public FabricatorResearchTest,
                                public ::testing::WithParamInterface<Report> {};

// A report that earns no reward leaves the end time, researchAds and the tag as they were. The
// error line must appear for a failed video and be absent for the other results.
TEST_P(ResearchVideoReportTest, OnlyAFinishedVideoOfOurOwnTagRewards) {
    Open(10, 0);
    Run(Fab(1), 100);
    DateTime before = Fab(1).upgradeDatetime;
    game().ad = GetParam().ad;
    ui().Finished("rewardedVideo", GetParam().result);
    EXPECT_EQ(Fab(1).upgradeDatetime, before);
    EXPECT_EQ(Fab(1).researchAds, -1);
    EXPECT_EQ(game().ad, GetParam().ad);
    EXPECT_EQ(runtime().log.Contains("The ad did not finish due to an error."),
              GetParam().result == ShowResult::Failed);
}

// Tags 1 to 3 come with a finished video and still earn nothing; tag 4 comes with a skipped and a
// failed one.
INSTANTIATE_TEST_SUITE_P(
    Tags, ResearchVideoReportTest,
    ::testing::Values(Report{1, ShowResult::Finished}, Report{2, ShowResult::Finished},
                      Report{3, ShowResult::Finished}, Report{4, ShowResult::Skipped},
                      Report{4, ShowResult::Failed}),
    [](const auto& info) {
        // The result becomes part of the test name, as in "Tag4Skipped", because two cases share
        // tag 4 and names must be unique.
        const char* result = info.param.result == ShowResult::Finished  ? "Finished"
                             : info.param.result == ShowResult::Skipped ? "Skipped"
                                                                        : "Failed";
        return "Tag" + std::to_string(info.param.ad) + result;
    });

TEST_F(FabricatorResearchTest, TheScreenJoinsTheAdServiceWhenFirstShownAndLeavesWhenDestroyed) {
    // A frame with the screen not yet shown proves that loading the scene alone does not start the
    // ad service.
    Frame();
    RewardedVideo& video = runtime().rewardedVideo;
    EXPECT_FALSE(video.IsInitialized());
    Open(10, 0);
    EXPECT_TRUE(video.IsInitialized());
    EXPECT_EQ(video.GameId(), video.ConfiguredGameId());
    EXPECT_EQ(ui().gameId, video.ConfiguredGameId());
    EXPECT_FALSE(video.TestMode());

    scene().Destroy(At(GuiPath(GuiScreen::FabricatorScreen)));
    // Lets the destruction take effect before a new clip starts.
    Frame();
    video.Show("rewardedVideo");  // must reach no destroyed listener
    // Runs past the clip's end, the moment at which a listener left behind would be called.
    MainSceneFixture::Run(video.ClipSeconds() + 1);
    EXPECT_FALSE(video.IsShowing());
}

}  // namespace
