// The balance lab's runs: the same seed gives the same files, and the player who checks in
// every few hours really closes the game, saves it and loads it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LabRecord.h"
#include "LabRun.h"
#include "TempFolder.h"
#include "game/GameSession.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

LabRunOptions Options(PlayerModel model, double duration, const std::filesystem::path& out) {
    LabRunOptions o;
    o.model = model;
    o.seed = 5;
    o.duration = duration;
    o.assets = std::string(FOUNDRY_ROOT) + "/assets";
    o.out = out;
    return o;
}

LabRunResult PlayLab(const LabRunOptions& o) {
    LabRunResult r = RunLab(o);
    GameSession::ResetClassState();
    return r;
}

class LabRunSameSeed : public testing::TestWithParam<PlayerModelInfo> {};

TEST_P(LabRunSameSeed, WritesTheSameFilesByteForByte) {
    const PlayerModelInfo& model = GetParam();
    TempFolder folder("lab-same-seed");
    ASSERT_TRUE(folder.Made());
    // Long enough for the session models to close and launch again once.
    double duration = SessionRhythmOf(model.model) ? 4 * 3600 + 120 : 20 * 60;
    if (model.model == PlayerModel::Idler) duration = 24 * 3600 + 60;
    LabRunResult a = PlayLab(Options(model.model, duration, folder / "a"));
    LabRunResult b = PlayLab(Options(model.model, duration, folder / "b"));
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_TRUE(b.ok) << b.error;
    for (const char* file : {"timeline.csv", "milestones.csv", "sessions.csv", "actions.log"}) {
        SCOPED_TRACE(file);
        std::string first = ReadFile(folder / "a" / file);
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == ReadFile(folder / "b" / file));
    }
    // One row per game minute, after the header.
    EXPECT_EQ(Lines(ReadFile(folder / "a" / "timeline.csv")).size(),
              static_cast<size_t>(duration / 60) + 1);
    EXPECT_GT(a.income, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, LabRunSameSeed, testing::ValuesIn(kPlayerModels),
                         [](const testing::TestParamInfo<PlayerModelInfo>& info) {
                             std::string name(info.param.name);
                             name[0] = static_cast<char>(std::toupper(name[0]));
                             return name;
                         });

// Three launches, 4 hours apart: each later one reads the save the one before wrote, and
// collects the income earned while the game was closed.
TEST(LabRunTest, TheCheckInPlayerClosesSavesAndLoadsTheGameBetweenSessions) {
    TempFolder folder("lab-check-in");
    ASSERT_TRUE(folder.Made());
    LabRunOptions o = Options(PlayerModel::CheckIn, 8 * 3600 + 60, folder / "run");
    std::vector<std::string> written;
    o.closed = [&](int, const std::filesystem::path& save) { written.push_back(ReadFile(save)); };
    LabRunResult r = PlayLab(o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.sessions, 3);
    EXPECT_EQ(r.savesLoaded, 2);
    ASSERT_EQ(written.size(), 3u);
    for (const std::string& save : written) EXPECT_NE(save.find("offlineDate"), std::string::npos);
    EXPECT_GT(r.collected, 0);
    std::vector<std::string> sessions = Lines(ReadFile(folder / "run" / "sessions.csv"));
    ASSERT_EQ(sessions.size(), 4u);
    EXPECT_EQ(sessions[1].rfind("1,0,300,new game,0", 0), 0u) << sessions[1];
    EXPECT_EQ(sessions[2].rfind("2,14400,14700,loaded,", 0), 0u) << sessions[2];
    EXPECT_EQ(sessions[3].rfind("3,28800,28860,loaded,", 0), 0u) << sessions[3];
}

// Without the save between two sessions the next launch is a new game: the run reads the file.
TEST(LabRunTest, ASaveRemovedBetweenSessionsStartsANewGame) {
    TempFolder folder("lab-check-in-lost");
    ASSERT_TRUE(folder.Made());
    LabRunOptions o = Options(PlayerModel::CheckIn, 4 * 3600 + 60, folder / "run");
    o.closed = [](int, const std::filesystem::path& save) { std::filesystem::remove(save); };
    LabRunResult r = PlayLab(o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.sessions, 2);
    EXPECT_EQ(r.savesLoaded, 0);
    std::vector<std::string> sessions = Lines(ReadFile(folder / "run" / "sessions.csv"));
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[2].rfind("2,14400,14460,new game,0", 0), 0u) << sessions[2];
}

// The branches continue the same save: one plays the hour, one plays it buying nothing, the
// last is away for it and collects the offline income at the launch after.
TEST(LabRunTest, OnlineAndOfflineBranchesContinueTheSameSave) {
    TempFolder folder("lab-onoff");
    ASSERT_TRUE(folder.Made());
    OnlineOfflineResult r =
        RunOnlineOffline(Options(PlayerModel::Autoplay, 10 * 60, folder / "run"), 3600);
    GameSession::ResetClassState();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(r.online, 0);
    EXPECT_GT(r.idle, 0);
    EXPECT_GT(r.offline, 0);
    // The branches that play on launch where the game was saved: the offer is the first
    // frame's worth.
    for (const char* branch : {"online", "online-idle"}) {
        std::string launch = Lines(ReadFile(folder / "run" / branch / "sessions.csv")).at(1);
        EXPECT_EQ(launch.rfind("1,600,4200,loaded,", 0), 0u) << launch;
        EXPECT_LT(std::stod(launch.substr(launch.rfind(',') + 1)), r.offline / 1000) << launch;
    }
    // Nothing bought in the idle hour.
    std::string idle = ReadFile(folder / "run" / "online-idle" / "actions.log");
    EXPECT_EQ(idle.find(" to level "), std::string::npos) << idle;
    EXPECT_EQ(idle.find("released"), std::string::npos) << idle;
    std::string offline = Lines(ReadFile(folder / "run" / "offline" / "sessions.csv")).at(1);
    EXPECT_EQ(offline.rfind("1,4200,4210,loaded,", 0), 0u) << offline;
    std::vector<std::string> onoff = Lines(ReadFile(folder / "run" / "onoff.csv"));
    ASSERT_EQ(onoff.size(), 2u);
    EXPECT_EQ(onoff[1].rfind("autoplay,5,600,3600,", 0), 0u) << onoff[1];
}

// A second run into the same folder would continue the first one's game.
TEST(LabRunTest, ARunRefusesAFolderWithTheGameOfAnEarlierRun) {
    TempFolder folder("lab-again");
    ASSERT_TRUE(folder.Made());
    LabRunResult first = PlayLab(Options(PlayerModel::CheckIn, 60, folder / "run"));
    ASSERT_TRUE(first.ok) << first.error;
    LabRunResult again = PlayLab(Options(PlayerModel::CheckIn, 60, folder / "run"));
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.error.find("earlier run"), std::string::npos) << again.error;
}

TEST(LabRunTest, GameDurationsTakeAUnitAndRefuseTheRest) {
    struct Case {
        const char* text;
        bool accepted;
        double seconds;
    };
    const Case cases[] = {
        {"0", true, 0},       {"90", true, 90},       {"45s", true, 45},   {"30m", true, 1800},
        {"1.5h", true, 5400}, {"30d", true, 2592000}, {"-1", false, 0},    {"-1d", false, 0},
        {"inf", false, 0},    {"nan", false, 0},      {"1e400", false, 0}, {"5x", false, 0},
        {"", false, 0},       {"d", false, 0},        {"3 d", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double seconds = -7;
        EXPECT_EQ(ParseGameDuration(c.text, seconds), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(seconds, c.seconds);
        }
    }
}

TEST(LabRunTest, DeliverymanTiersStartWhereHisWalkingSpeedChanges) {
    const std::pair<int, int> levelTier[] = {
        {0, 0},   {1, 1},   {25, 1},  {26, 2},  {50, 2},  {51, 3},   {100, 3},
        {101, 4}, {250, 4}, {251, 5}, {500, 5}, {501, 6}, {1000, 6}, {1001, 7},
    };
    for (auto [level, tier] : levelTier)
        EXPECT_EQ(LabRecord::DeliverymanTier(level), tier) << level;
}

TEST(LabRunTest, ARunIntoAFolderThatCannotBeMadeFailsWithTheReason) {
    TempFolder folder("lab-no-folder");
    ASSERT_TRUE(folder.Made());
    std::ofstream(folder / "file") << "x";
    LabRunResult r = PlayLab(Options(PlayerModel::Autoplay, 60, folder / "file" / "run"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot write"), std::string::npos) << r.error;
}

}  // namespace
