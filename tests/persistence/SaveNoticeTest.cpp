// The player sees on screen when a save failed or was set aside (the log has the details).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "SaveTestSupport.h"
#include "platform/FontMetrics.h"
#include "platform/Widgets.h"

namespace {

class SaveNoticeTest : public SaveFolderTest {
protected:
    static SceneObject& Panel(GameSession& g) { return *g.scene()->FindPath("GUI/#12/#0"); }
    static std::string Shown(GameSession& g) {
        SceneObject& p = Panel(g);
        return p.ActiveInHierarchy() ? p.Child(0)->Get<TextLabel>()->text : "";
    }
    static MemorySaveMedium& FailingDisk(GameSession& g) {
        auto medium = std::make_unique<MemorySaveMedium>();
        MemorySaveMedium& m = *medium;
        m.failWrites = true;
        g.runtime().saveStore.SetMedium(std::move(medium));
        return m;
    }
};

TEST_F(SaveNoticeTest, AFailedSaveShowsANoticeOncePerRunOfFailuresForAFewSeconds) {
    auto game = Launch();
    game->Step(1.0 / 60);
    EXPECT_EQ(Shown(*game), "");  // a new game: nothing to tell
    MemorySaveMedium& disk = FailingDisk(*game);
    ASSERT_FALSE(Manager(*game).SaveNow());
    game->Step(1.0 / 60);
    EXPECT_EQ(Shown(*game), SaveManager::kNoticeSaveFailed);
    // Shown for five seconds, not one frame less.
    for (int i = 0; i < 4 * 60; ++i) game->Step(1.0 / 60);
    EXPECT_EQ(Shown(*game), SaveManager::kNoticeSaveFailed);
    for (int i = 0; i < 62; ++i) game->Step(1.0 / 60);
    EXPECT_EQ(Shown(*game), "");
    // Failing again: no new notice; once a save worked, the next failure is told again.
    unsigned serial = game->runtime().notice.Serial();
    EXPECT_FALSE(Manager(*game).SaveNow());
    EXPECT_EQ(game->runtime().notice.Serial(), serial);
    disk.failWrites = false;
    EXPECT_TRUE(Manager(*game).SaveNow());
    disk.failWrites = true;
    EXPECT_FALSE(Manager(*game).SaveNow());
    EXPECT_EQ(game->runtime().notice.Serial(), serial + 1);
}

TEST_F(SaveNoticeTest, ALongNoticeIsBrokenIntoLinesThatFitThePanelWithEveryWordKept) {
    auto game = Launch();
    const std::string text =
        "This browser blocks saving: progress is lost when the page closes. Use Export save.";
    game->runtime().notice.Show(text);
    game->Step(1.0 / 60);
    std::string shown = Shown(*game);
    EXPECT_GE(std::count(shown.begin(), shown.end(), '\n'), 1);
    std::string joined = shown;
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, text);
    const SceneObject& label = *Panel(*game).Child(0);
    const float fits = label.Get<RectBox>()->width / label.Get<TextLabel>()->fontSize;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(font_metrics::Measure(line).width, fits) << line;
    // A notice that fits as it is stays as it is.
    game->runtime().notice.Show(SaveManager::kNoticeUnsoundCopied);
    game->Step(1.0 / 60);
    EXPECT_EQ(Shown(*game), SaveManager::kNoticeUnsoundCopied);
}

TEST_F(SaveNoticeTest, ATapHidesTheNotice) {
    auto game = Launch();
    FailingDisk(*game);
    game->runtime().notice.Show("Something to read");
    game->Step(1.0 / 60);
    ASSERT_EQ(Shown(*game), "Something to read");
    Panel(*game).Get<Button>()->Click();
    EXPECT_EQ(Shown(*game), "");
    game->Step(1.0 / 60);
    EXPECT_EQ(Shown(*game), "");  // the same notice does not come back
}

TEST_F(SaveNoticeTest, ASaveSetAsideAtLaunchIsShownOnTheFirstFrames) {
    WriteFile("{\"format\":1}");
    auto game = Launch();
    game->Step(1.0 / 60);
    EXPECT_EQ(Shown(*game), SaveManager::kNoticeUnreadableAside);
}

}  // namespace
