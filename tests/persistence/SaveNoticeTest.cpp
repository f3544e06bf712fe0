// The player sees on screen when a save failed or was set aside (the log has the details).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "SaveTestSupport.h"
#include "platform/engine/FontMetrics.h"
#include "platform/engine/Widgets.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace {

class SaveNoticeTest : public SaveFolderTest {
protected:
    static SceneObject& Panel(GameSession& g) {
        return *g.scene()->FindPath(GuiPath(GuiScreen::Notice) + "/#0");
    }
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

// A value no save can hold (not a number) fails that save as a full disk does: the old save
// stays, the player is told, and once the value is a number again the game saves.
TEST_F(SaveNoticeTest, AValueNoSaveCanHoldFailsThatSaveAndKeepsTheOldOne) {
    auto game = Launch();
    Get<Tutorial_Sc>(*game, GuiPath(GuiScreen::Tutorial)).phase = Tutorial_Sc::kOver;
    game->Step(1.0 / 60);
    auto& g = Get<Undead_Creation_Sc>(*game, "Main");
    g.CreateUndead(3, AlphabeticNotation(30.0), nullptr, ArmourSet{});
    ASSERT_TRUE(Manager(*game).SaveNow());
    const std::string old = ReadFile(SaveFile());
    g.SyncArmy();  // the walker's object holds its place until the next tick
    SceneObject& walker = g.undeadArmy.at(0)->object();
    const Vec3 scale = walker.localScale;
    walker.localScale.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Manager(*game).SaveNow());
    EXPECT_EQ(ReadFile(SaveFile()), old);
    EXPECT_EQ(game->runtime().notice.Text(), SaveManager::kNoticeSaveFailed);
    walker.localScale = scale;
    EXPECT_TRUE(Manager(*game).SaveNow());
}

// One unsound value (negative skulls) beside a sound tutorial phase.
constexpr const char* kUnsoundSave =
    R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
    "Main": {"Undead_Creation_Sc": {"skulls": -5}}, "GUI/Tutorial": {"Tutorial_Sc": {"phase": 12}}}}})";

struct SoundPartCase {
    const char* name;
    bool copies;  // a copy of the damaged save can be kept
    bool writes;  // the sound part can be written in its place at launch
    const char* loadNotice;
    const char* report;  // how the load report ends
    const char* nextFailureNotice;
};

void PrintTo(const SoundPartCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundPartNoticeTest : public SaveFolderTest,
                            public ::testing::WithParamInterface<SoundPartCase> {};

// Whatever became of the rewrite at launch, the player is told of the damage, and the next
// save that fails is told too (once).
TEST_P(SoundPartNoticeTest, TheDamageIsToldAndSoIsTheNextFailedSave) {
    const SoundPartCase& c = GetParam();
    auto medium = std::make_unique<ScriptedMedium>();
    ScriptedMedium& m = *medium;
    m.text = kUnsoundSave;
    m.failCopies = !c.copies;
    m.failWrites = !c.writes;
    auto game = LaunchOn(std::move(medium));
    SaveManager& manager = Manager(*game);
    ASSERT_EQ(manager.loadOutcome, SaveManager::LoadOutcome::LoadedSound);
    const Notice& notice = game->runtime().notice;
    EXPECT_EQ(notice.Text(), c.loadNotice);
    const std::string report = c.report;
    ASSERT_GE(manager.loadReport.size(), report.size());
    EXPECT_EQ(manager.loadReport.substr(manager.loadReport.size() - report.size()), report)
        << manager.loadReport;
    EXPECT_EQ(m.keptAside,
              c.copies ? std::vector<std::string>{kUnsoundSave} : std::vector<std::string>{});
    EXPECT_EQ(*m.text != kUnsoundSave, c.copies && c.writes);  // the sound part took its place

    // A held save fails with the medium still working; the others fail on a full disk.
    if (c.copies) m.failWrites = true;
    const int writes = m.writes;
    const unsigned serial = notice.Serial();
    EXPECT_FALSE(manager.SaveNow());
    EXPECT_EQ(notice.Text(), c.nextFailureNotice);
    EXPECT_EQ(notice.Serial(), serial + 1);
    EXPECT_FALSE(manager.SaveNow());
    EXPECT_EQ(notice.Serial(), serial + 1);
    if (!c.copies) {
        EXPECT_EQ(m.writes, writes);  // nothing reached the medium
        EXPECT_EQ(*m.text, kUnsoundSave);
    }
}

const SoundPartCase kSoundPartCases[] = {
    {"Rewritten", true, true, SaveManager::kNoticeUnsoundCopied,
     "and the sound part saved in its place", SaveManager::kNoticeSaveFailed},
    {"RewriteFailed", true, false, SaveManager::kNoticeUnsoundCopied,
     "; the sound part could not be saved yet", SaveManager::kNoticeSaveFailed},
    {"NoCopy", false, true, SaveManager::kNoticeUnsoundKept, "; the file stays untouched",
     SaveManager::kNoticeSavesHeld},
};

INSTANTIATE_TEST_SUITE_P(AfterLoading, SoundPartNoticeTest, ::testing::ValuesIn(kSoundPartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
