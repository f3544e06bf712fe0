// A save that could not be read, and could not be set aside, is never written over: every save
// of the session is held and the player is told once. One that is merely absent holds nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include "SaveTestSupport.h"

namespace {

using ReadResult = SaveMedium::ReadResult;

struct ReadCase {
    const char* name;
    std::optional<ReadResult> readAs;  // unset: the text reads (or is missing)
    std::optional<std::string> text;   // what the medium holds
    bool movable;                      // it can be moved aside
    bool held;
    const char* loadNotice;  // "" for none
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class HeldSaveTest : public SaveFolderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(HeldSaveTest, ASaveThatCannotBeReadOrSetAsideHoldsEverySaveOfTheSession) {
    const ReadCase& c = GetParam();
    auto medium = std::make_unique<ScriptedMedium>();
    ScriptedMedium& m = *medium;
    m.readAs = c.readAs;
    m.text = c.text;
    m.failMoves = !c.movable;
    auto game = LaunchOn(std::move(medium));
    const Notice& notice = game->runtime().notice;
    EXPECT_EQ(notice.Serial() == 0 ? "" : notice.Text(), std::string(c.loadNotice));
    EXPECT_EQ(game->runtime().saveStore.CanSave(), !c.held);
    const unsigned serial = notice.Serial();

    for (int i = 0; i < 61 * 60; ++i) game->Step(1.0 / 60);  // two periodic saves are due
    EXPECT_EQ(game->Close(), !c.held);
    if (c.held) {
        EXPECT_EQ(m.writes, 0);
        EXPECT_EQ(m.text, c.text);  // left as it was
        EXPECT_TRUE(m.keptAside.empty());
        EXPECT_EQ(notice.Text(), SaveManager::kNoticeSavesHeld);
        EXPECT_EQ(notice.Serial(), serial + 1);  // once, not at every held save
    } else {
        EXPECT_GE(m.writes, 3);  // at 30 s, at 60 s and on closing
        ASSERT_TRUE(m.text.has_value());
        EXPECT_NE(m.text->find("\"Undead_Creation_Sc\""), std::string::npos);
        EXPECT_EQ(notice.Serial(), serial);
    }
}

const ReadCase kReadCases[] = {
    {"ReadFails", ReadResult::Failed, "{\"a good save\": 1}", true, true,
     SaveManager::kNoticeUnreadableKept},
    {"Missing", std::nullopt, std::nullopt, true, false, ""},
    {"NotASaveMovedAside", ReadResult::NotASave, "a pipe", true, false,
     SaveManager::kNoticeUnreadableAside},
    {"NotASaveThatCannotBeMoved", ReadResult::NotASave, "a pipe", false, true,
     SaveManager::kNoticeUnreadableKept},
    {"NotJsonThatCannotBeMoved", std::nullopt, "skulls = 5", false, true,
     SaveManager::kNoticeUnreadableKept},
};

INSTANTIATE_TEST_SUITE_P(Reads, HeldSaveTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On disk: a save.json that cannot be opened (a link to itself: too many levels of links, for
// any user, as a permission error is for a player) stays exactly as it is.
class HeldSaveFileTest : public SaveFolderTest {};

TEST_F(HeldSaveFileTest, ASaveThatCannotBeOpenedIsLeftAsItIs) {
    ASSERT_EQ(symlink("save.json", SaveFile().c_str()), 0);
    auto game = Launch();
    SaveManager& m = Manager(*game);
    EXPECT_EQ(m.loadOutcome, SaveManager::LoadOutcome::BrokenNewGame);
    EXPECT_NE(m.loadReport.find("it stays untouched"), std::string::npos) << m.loadReport;
    EXPECT_FALSE(m.SaveNow());
    for (int i = 0; i < 31 * 60; ++i) game->Step(1.0 / 60);
    EXPECT_FALSE(game->Close());
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"save.json"});
    EXPECT_TRUE(std::filesystem::is_symlink(SaveFile()));
    EXPECT_EQ(std::filesystem::read_symlink(SaveFile()), "save.json");
}

}  // namespace
