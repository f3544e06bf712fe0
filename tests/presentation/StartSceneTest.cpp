#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameSession.h"
#include "platform/engine/Scene.h"
#include "platform/engine/VideoPlayer.h"
#include "presentation/StartSkript_SK.h"

namespace {

class StartSceneTest : public ::testing::Test {
protected:
    static GameSession::Options Options() {
        GameSession::Options o;
        o.assets = std::string(FOUNDRY_ROOT) + "/assets";
        return o;
    }
    GameSession session{Options()};

    void SetUp() override { ASSERT_TRUE(session.LoadScene("StartScene")); }
    void TearDown() override { GameSession::ResetClassState(); }

    VideoPlayer& video() { return *session.scene()->FindPath("Start/Intro")->Get<VideoPlayer>(); }
    // Steps frames until the intro shows the given frame (or the main scene has come in).
    void RunToFrame(long frame) {
        for (int i = 0; i < 10000 && session.scene()->Name() == "StartScene"; ++i) {
            if (video().frame >= frame) return;
            session.Step(1.0 / 120);
        }
    }
    long PlayLines(const char* text) {
        const auto& lines = session.runtime().log.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const Log::Line& l) { return l.text == text; });
    }
};

TEST_F(StartSceneTest, TheMainSceneLoadsButWaitsForTheIntro) {
    session.Step(1.0 / 60);
    session.Step(1.0 / 60);
    auto handle = session.scene()->FindPath("Start")->Get<StartSkript_SK>()->loadProgress;
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->name, "MainScene");
    EXPECT_FALSE(handle->allowSceneActivation);
    EXPECT_FLOAT_EQ(handle->progress, 0.9f);  // loaded, held back

    RunToFrame(260);
    ASSERT_EQ(video().frame, 260);
    session.Step(0.0);  // frame 260 itself does not release it
    EXPECT_EQ(session.scene()->Name(), "StartScene");
    EXPECT_EQ(PlayLines("play 2"), 0);
    EXPECT_GT(PlayLines("play"), 100);
}

TEST_F(StartSceneTest, Frame261ReleasesTheMainSceneOnce) {
    RunToFrame(261);
    // The frame that saw 261 let the scene in; the session switched after it.
    for (int i = 0; i < 3 && session.scene()->Name() == "StartScene"; ++i) session.Step(1.0 / 120);
    EXPECT_EQ(session.scene()->Name(), "MainScene");
    EXPECT_EQ(PlayLines("play 2"), 1);
    session.Step(1.0 / 60);
    EXPECT_NE(session.scene()->Find("Main"), nullptr);
}

// The shipped clip is long enough to pass frame 260 (a shorter one would hold the game back
// for good) and shows its last picture by the frame that lets the game in.
TEST_F(StartSceneTest, TheShippedIntroShowsItsLastPictureBeforeTheGameComesIn) {
    ASSERT_GT(video().frameCount - 1, 260);
    RunToFrame(261);
    ASSERT_EQ(video().frame, 261);
    const auto& pictures = session.runtime().resources.LoadAll(video().clip);
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(video().frame * static_cast<long>(pictures.size()) / video().frameCount,
              static_cast<long>(pictures.size()) - 1);
}

TEST_F(StartSceneTest, AnIntroThatNeverPassesFrame260KeepsTheStartScene) {
    video().frameCount = 200;  // a short clip stops on its last frame
    for (int i = 0; i < 1500; ++i) session.Step(1.0 / 60);
    EXPECT_EQ(session.scene()->Name(), "StartScene");
    EXPECT_EQ(video().frame, 199);
}

}  // namespace
