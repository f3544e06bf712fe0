/*
 * Drives a rewarded video through its life on a clock that moves only when a test moves it, and
 * checks what its listeners hear. Initialize, Show and Skip report nothing themselves: the reports
 * come out of the next Update, which Frame calls with the running time. Recorders write them as
 * lines into one shared journal, so comparing it checks the content, the order among listeners and
 * that nothing extra was said. Tests clear the journal between stages, so that a comparison covers
 * one stage alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/RewardedVideo.h"

namespace {

// Writes every report it hears into a shared journal, prefixed with its name.
class Recorder : public IRewardedVideoListener {
public:
    // The journal is kept by address and shared, so it must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(&journal) {}

    std::function<void()> onFinished;  // runs inside Finished, after the note

    void Ready(const std::string& p) override { Note("ready " + p); }
    void Error(const std::string& m) override { Note("error " + m); }
    void Started(const std::string& p) override { Note("started " + p); }
    void Finished(const std::string& p, ShowResult r) override {
        Note("finished " + p + " " + ToString(r));
        // The note is already written, so the journal keeps the order of delivery even when this
        // call adds or removes listeners or shows another clip.
        if (onFinished) onFinished();
    }

private:
    void Note(const std::string& s) { journal_->push_back(name_ + ": " + s); }
    std::string name_;
    std::vector<std::string>* journal_;
};

// The order of the members matters: log is built before the video that takes it, and journal
// before the recorder that points to it.
class RewardedVideoTest : public ::testing::Test {
protected:
    Log log;
    RewardedVideo video{log};
    std::vector<std::string> journal;
    Recorder a{"a", journal};
    float now = 0;

    RewardedVideoTest() {
        // The last value is the clip's length in seconds: 2.5 s of play gives a progress of 0.5.
        video.Configure({"game-1", {"rewardedVideo"}, 5.0f});
        video.AddListener(a);
    }
    // One frame after the given seconds.
    void Frame(float seconds = 1.0f / 60) {
        // Update takes the moment on the clock, not the step since the last frame, so the steps
        // are summed here.
        now += seconds;
        video.Update(now);
    }
    // Quarter seconds are exact in binary, so the count of frames is too: 4.5 s makes 18. A length
    // between two quarters is rounded up to the next.
    void Play(float seconds) {
        for (float t = 0; t < seconds; t += 0.25f) Frame(0.25f);
    }
};

TEST_F(RewardedVideoTest, ListenersHearReadyStartedAndFinishedInOrder) {
    Recorder b{"b", journal};
    video.AddListener(b);
    ASSERT_TRUE(video.Initialize("game-1", false));
    EXPECT_TRUE(journal.empty()) << "nothing is reported from inside Initialize";
    Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a: ready rewardedVideo", "b: ready rewardedVideo"}));
    journal.clear();

    ASSERT_TRUE(video.IsReady("rewardedVideo"));
    video.Show("rewardedVideo");
    EXPECT_TRUE(journal.empty()) << "nothing is reported from inside Show";
    EXPECT_FALSE(video.IsReady("rewardedVideo"));
    Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a: started rewardedVideo", "b: started rewardedVideo"}));
    journal.clear();

    Play(4.5f);
    EXPECT_TRUE(journal.empty());
    // 4.5 s of a 5 s clip is 0.9. The next 0.75 s leads to 5.25 s, past the end even if rounding
    // leaves the frame at 5 s a little short.
    EXPECT_NEAR(video.Progress(), 0.9f, 0.06f);
    Play(0.75f);
    // Both listeners hear Finished before either hears that the placement is ready again.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a: finished rewardedVideo Finished",
                                        "b: finished rewardedVideo Finished",
                                        "a: ready rewardedVideo", "b: ready rewardedVideo"}));
    EXPECT_FALSE(video.IsShowing());
    EXPECT_TRUE(video.IsReady("rewardedVideo"));
    // b is local and goes before the fixture's video does, so it has to be taken off the list
    // first.
    video.RemoveListener(b);
}

TEST_F(RewardedVideoTest, ProgressRunsFromZeroToOneOnTheClipLength) {
    video.Initialize("game-1", true);
    Frame();
    video.Show("rewardedVideo");
    EXPECT_EQ(video.Progress(), 0.0f);
    Frame();
    EXPECT_TRUE(video.IsShowing());
    EXPECT_EQ(video.ShowingPlacement(), "rewardedVideo");
    Frame(2.5f);
    // The clip runs from the Update that starts it, not from Show: counted from Show, one frame
    // earlier, this would be about 0.503.
    EXPECT_FLOAT_EQ(video.Progress(), 0.5f);
}

TEST_F(RewardedVideoTest, NotReadyBeforeInitialisationOrWhenMadeUnavailable) {
    EXPECT_FALSE(video.IsReady("rewardedVideo"));
    video.Initialize("game-1", false);
    video.SetAvailable(false);
    EXPECT_FALSE(video.IsReady("rewardedVideo"));
    Frame();
    EXPECT_TRUE(journal.empty()) << "an unavailable placement is not announced";

    // Showing an unavailable placement is still answered, with an error and then Failed, and
    // without Started. A caller waiting for Finished is not left hanging.
    video.Show("rewardedVideo");
    Frame();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].rfind("a: error ", 0), 0u);
    EXPECT_EQ(journal[1], "a: finished rewardedVideo Failed");
    EXPECT_FALSE(video.IsShowing());
}

TEST_F(RewardedVideoTest, AFailedClipReportsErrorThenFailed) {
    video.Initialize("game-1", false);
    Frame();
    journal.clear();
    // The text given here reaches the listeners as the error. All three reports, including the
    // placement being ready again, come in the one Update after Show.
    video.FailNext("no fill");
    video.Show("rewardedVideo");
    Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a: error no fill", "a: finished rewardedVideo Failed",
                                        "a: ready rewardedVideo"}));
    journal.clear();
    video.Show("rewardedVideo");  // the failure was for one clip only
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a: started rewardedVideo"}));
}

TEST_F(RewardedVideoTest, SkipEndsTheClipWithSkippedOnTheNextUpdate) {
    video.Initialize("game-1", false);
    Frame();
    video.Show("rewardedVideo");
    Frame();
    Play(1);
    journal.clear();
    video.Skip();
    EXPECT_TRUE(journal.empty());
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a: finished rewardedVideo Skipped",
                                                 "a: ready rewardedVideo"}));
    journal.clear();
    // Longer than the whole clip, so an end time left over from the skipped one would show up
    // here.
    Play(6);
    EXPECT_TRUE(journal.empty()) << "a skipped clip does not finish a second time";
}

TEST_F(RewardedVideoTest, ShowWhileAnotherPlaysFailsWithoutDisturbingIt) {
    video.Initialize("game-1", false);
    Frame();
    video.Show("rewardedVideo");
    Frame();
    journal.clear();
    video.Show("rewardedVideo");
    Frame();
    ASSERT_EQ(journal.size(), 2u);
    // The refused Show names the same placement as the clip still playing, so a listener cannot
    // tell from the name which of the two has ended.
    EXPECT_EQ(journal[1], "a: finished rewardedVideo Failed");
    EXPECT_TRUE(video.IsShowing());
    journal.clear();
    // The clip started one frame before these 5 s, so its end falls within them: the refused Show
    // neither stopped nor restarted it.
    Play(5);
    EXPECT_EQ(journal.front(), "a: finished rewardedVideo Finished");
}

TEST_F(RewardedVideoTest, RepeatedInitialisationWithTheSameIdIsAccepted) {
    EXPECT_TRUE(video.Initialize("game-1", false));
    EXPECT_TRUE(video.Initialize("game-1", false));
    // Accepted, yet its test mode is ignored: the same id gives true whatever the other argument,
    // and changes nothing.
    EXPECT_TRUE(video.Initialize("game-1", true));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(video.TestMode()) << "the first initialisation holds";
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a: ready rewardedVideo"})) << "announced once";
}

TEST_F(RewardedVideoTest, ADifferentIdAfterwardsIsRefusedWithAWarning) {
    EXPECT_TRUE(video.Initialize("game-1", false));
    EXPECT_FALSE(video.Initialize("game-2", false));
    EXPECT_EQ(video.GameId(), "game-1");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Log::Level::Warning);
    // An empty id is refused as well, even with the video already initialised.
    EXPECT_FALSE(video.Initialize("", false));
}

TEST_F(RewardedVideoTest, TheGameIdComesFromTheSettings) {
    // The id can be read from the settings before Initialize; configuring alone does not
    // initialise.
    EXPECT_EQ(video.ConfiguredGameId(), "game-1");
    EXPECT_FALSE(video.IsInitialized());
}

TEST_F(RewardedVideoTest, AListenerRemovedDuringDeliveryHearsNothingMore) {
    Recorder b{"b", journal};
    Recorder c{"c", journal};
    video.AddListener(b);
    video.AddListener(c);
    // a removes itself and c while hearing Finished; b still hears this report.
    a.onFinished = [&] {
        video.RemoveListener(a);
        // c comes after b in the list, so it is removed before its turn and misses even the report
        // being delivered. b must still be reached although the entry before it has gone.
        video.RemoveListener(c);
    };
    video.Initialize("game-1", false);
    Frame();
    video.Show("rewardedVideo");
    Frame();
    journal.clear();
    Play(5.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a: finished rewardedVideo Finished",
                                                 "b: finished rewardedVideo Finished",
                                                 "b: ready rewardedVideo"}));
    video.RemoveListener(b);
}

TEST_F(RewardedVideoTest, AListenerAddedDuringDeliveryHearsTheNextReport) {
    Recorder b{"b", journal};
    // b joins while Finished is going round: it misses that one but hears the ready report that
    // follows.
    a.onFinished = [&] { video.AddListener(b); };
    video.Initialize("game-1", false);
    Frame();
    video.Show("rewardedVideo");
    Frame();
    journal.clear();
    Play(5.5f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a: finished rewardedVideo Finished",
                                        "a: ready rewardedVideo", "b: ready rewardedVideo"}));
    video.RemoveListener(b);
}

TEST_F(RewardedVideoTest, ShowFromInsideFinishedStartsOnTheNextUpdate) {
    a.onFinished = [&] {
        a.onFinished = nullptr;
        video.Show("rewardedVideo");
    };
    video.Initialize("game-1", false);
    Frame();
    video.Show("rewardedVideo");
    Frame();
    // The first clip ends at about 5 s, which leaves some half a second for the second to start
    // and keeps it far from its own end.
    Play(5.5f);
    EXPECT_TRUE(video.IsShowing());
    EXPECT_EQ(journal.back(), "a: started rewardedVideo");
}

}  // namespace
