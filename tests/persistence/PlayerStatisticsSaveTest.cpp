// The player's statistics and the display settings in the save: they come back after a restart,
// a save written before they were kept loads them at zero, and the reader's bounds hold on both
// sides.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "numbers/NumberNotation.h"
#include "persistence/SaveBounds.h"
#include "persistence/SaveTestSupport.h"
#include "persistence/SavedRecords.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/PlayerStatistics.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// Coefficient and magnitude are compared apart and exactly, so an amount that comes back equal but
// split differently, such as 4500 at 8 for 4.5 at 9, fails too. The label names the field, because
// a failure is reported at these shared lines.
void ExpectSame(const AlphabeticNotation& a, const AlphabeticNotation& b, const char* what) {
    EXPECT_EQ(a.coefficient, b.coefficient) << what;
    EXPECT_EQ(a.magnitude, b.magnitude) << what;
}

// Every field gets its own nonzero value, so one that is dropped, or stored under another's name,
// shows after the restart. The fractions (.25, .5) are exact in binary, which lets the comparison
// be exact. A new field needs a value here and a line in ExpectStatistics, or the restart test
// passes without checking it.
PlayerStatistics Played() {
    PlayerStatistics s;
    s.secondsPlayed = 98765.25;
    s.incomeEarned = AlphabeticNotation(4.5, 9);
    s.walkersCashedIn = 123456;
    s.skullsEarned = 1860;
    s.skullsSpent = 900;
    s.bestIncomePerSecond = AlphabeticNotation(12.5, 7);
    s.offlineIncomeCollected = AlphabeticNotation(3.25, 8);
    s.videosWatched = 42;
    return s;
}

void ExpectStatistics(const PlayerStatistics& got, const PlayerStatistics& want) {
    EXPECT_EQ(got.secondsPlayed, want.secondsPlayed);
    ExpectSame(got.incomeEarned, want.incomeEarned, "incomeEarned");
    EXPECT_EQ(got.walkersCashedIn, want.walkersCashedIn);
    EXPECT_EQ(got.skullsEarned, want.skullsEarned);
    EXPECT_EQ(got.skullsSpent, want.skullsSpent);
    ExpectSame(got.bestIncomePerSecond, want.bestIncomePerSecond, "bestIncomePerSecond");
    ExpectSame(got.offlineIncomeCollected, want.offlineIncomeCollected, "offlineIncomeCollected");
    EXPECT_EQ(got.videosWatched, want.videosWatched);
}

class PlayerStatisticsSaveTest : public SaveFolderTest {
protected:
    // The session is a parameter because the restart test runs two in turn; the reference belongs
    // to the session passed in and must not be used after it ends.
    static Settings_UI_Sc& Settings(GameSession& s) {
        return Get<Settings_UI_Sc>(s, GuiPath(GuiScreen::SettingsScreen));
    }
};

TEST_F(PlayerStatisticsSaveTest, TheStatisticsAndTheDisplaySettingsSurviveARestart) {
    {
        // The inner block ends the first session before the second launches, so what is compared
        // below has to come through the save and not from objects still alive.
        auto game = Launch();
        Get<Undead_Creation_Sc>(*game, "Main").statistics = Played();
        Settings(*game).numberNotation = NumberNotation::Engineering;
        Settings(*game).batterySaver = true;
        // An assertion, not an expectation: if closing did not save, the mismatches further down
        // would only mislead.
        ASSERT_TRUE(game->Close());
    }
    auto game = Launch();
    // Loaded, not LoadedSound: the reader must take every value the game wrote, without skipping
    // one.
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
    ExpectStatistics(Get<Undead_Creation_Sc>(*game, "Main").statistics, Played());
    EXPECT_EQ(Settings(*game).numberNotation, NumberNotation::Engineering);
    EXPECT_TRUE(Settings(*game).batterySaver);
    // Applied with the other settings on the first frame: amounts show in it from then on.
    game->Step(1.0 / 60);
    // Reading the save sets only the settings field; the notation that amounts are shown in
    // follows on the step above, so this check cannot move before it.
    EXPECT_EQ(ShownNumberNotation(), NumberNotation::Engineering);
    // Engineering notation keeps the exponent a multiple of three: 1.23e14 is 123 times 10^12,
    // hence 123e12 and not 1.23e14.
    EXPECT_EQ(AlphabeticNotation(1.23e14).ToString(), "123e12");
}

TEST_F(PlayerStatisticsSaveTest, ASaveWrittenBeforeTheyWereKeptLoadsThemAtZero) {
    // The record has no statistics, numberNotation or batterySaver, and its version is still 1, so
    // the absent keys are all that tells the reader it is older.
    WriteFile(R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
        "Main": {"Undead_Creation_Sc": {"skulls": 75, "rated": true,
                 "income": {"coefficient": 512.5, "magnitude": 4}}},
        "GUI/Settings Screen": {"Settings_UI_Sc": {"musicOn": false, "soundOn": true,
                                "maxZombies": 60}},
        "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}}}}})");
    auto game = Launch();
    EXPECT_EQ(Manager(*game).loadOutcome, SaveManager::LoadOutcome::Loaded);
    auto& g = Get<Undead_Creation_Sc>(*game, "Main");
    // The stored 75 skulls, and the limit of 60 below, prove that both records were read; the
    // defaults beside them therefore come from absent keys and not from a record that was skipped.
    EXPECT_EQ(g.skulls, 75);
    ExpectStatistics(g.statistics, PlayerStatistics{});
    EXPECT_EQ(Settings(*game).maxZombies, 60);
    EXPECT_EQ(Settings(*game).numberNotation, NumberNotation::Letters);
    EXPECT_FALSE(Settings(*game).batterySaver);
    EXPECT_TRUE(KeptAside().empty());
}

struct BoundCase {
    const char* name;
    std::string property;  // one property of the statistics record, as JSON
    // True when the reader must report no problem. That is not the same as storing something: the
    // row with an unknown property is sound as well.
    bool sound;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in place of the
// raw bytes of the struct.
void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kTopCount = std::to_string(SaveBounds::kMaxCount);  // 2^53
// Two past the top, not one: 2^53 + 1 has no double of its own and rounds back to 2^53, so a
// reader going through double would see it as within the bound. 2^53 + 2 is the next whole number
// a double can hold.
const std::string kPastTopCount = std::to_string(SaveBounds::kMaxCount + 2);

// The JSON library writes a double so that it parses back to the same value, which keeps the
// longest time exactly on its bound instead of rounding it across.
std::string SecondsJson(double seconds) {
    return R"("secondsPlayed": )" + nlohmann::json(seconds).dump();
}

class StatisticsBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(StatisticsBounds, TheReaderTakesWhatTheGameCanWriteAndNoMore) {
    const BoundCase& c = GetParam();
    // The row's property becomes a whole record, such as {"videosWatched": 0}. With a single
    // property in it, a reported problem can only be about that one.
    SaveRecord record = SaveRecord::FromJson(nlohmann::ordered_json::parse("{" + c.property + "}"));
    PlayerStatistics s;
    s.videosWatched = 7;  // an unsound value leaves the field as it was
    s.secondsPlayed = 7;
    s.walkersCashedIn = 7;
    s.incomeEarned = AlphabeticNotation(7.0);
    SavedRecords::Problems problems;
    SavedRecords::ReadStatistics(record, s, "Main/Undead_Creation_Sc/statistics", problems);
    EXPECT_EQ(problems.empty(), c.sound) << (problems.empty() ? "" : problems[0]);
    // The 7s set above differ from zero and from every refused value, so a field that was
    // overwritten and one that was reset both show. Sound rows skip this, since their value may
    // rightly replace a 7.
    if (!c.sound) {
        EXPECT_EQ(s.videosWatched, 7);
        EXPECT_EQ(s.secondsPlayed, 7);
        EXPECT_EQ(s.walkersCashedIn, 7);
        EXPECT_EQ(static_cast<double>(s.incomeEarned), 7);
    }
}

// Most limits come as a pair, the last value taken and one refused beyond it. A coefficient stays
// below 1000, because 1000 at magnitude 3 is written as 1 at magnitude 4. Counts must be whole
// JSON numbers: 2.5 is not rounded and "12" is not converted. The row names become test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, StatisticsBounds,
    ::testing::Values(
        BoundCase{"NoVideos", R"("videosWatched": 0)", true},
        BoundCase{"MinusOneVideo", R"("videosWatched": -1)", false},
        BoundCase{"TheTopCount", R"("videosWatched": )" + kTopCount, true},
        BoundCase{"PastTheTopCount", R"("videosWatched": )" + kPastTopCount, false},
        BoundCase{"HalfAWalker", R"("walkersCashedIn": 2.5)", false},
        BoundCase{"AWalkerCountAsText", R"("walkersCashedIn": "12")", false},
        BoundCase{"TopSkullsSpent", R"("skullsSpent": )" + kTopCount, true},
        BoundCase{"PastTopSkullsEarned", R"("skullsEarned": )" + kPastTopCount, false},
        BoundCase{"NoTimePlayed", SecondsJson(0), true},
        BoundCase{"TimeBeforeNone", SecondsJson(-0.5), false},
        BoundCase{"TheLongestTime", SecondsJson(SaveBounds::kMaxSecondsPlayed), true},
        BoundCase{"PastTheLongestTime", SecondsJson(SaveBounds::kMaxSecondsPlayed * 1.0001), false},
        BoundCase{"TheLargestIncome",
                  R"("incomeEarned": {"coefficient": 999.9999999999999, "magnitude": 1000000})",
                  true},
        BoundCase{"IncomeOfCoefficient1000",
                  R"("incomeEarned": {"coefficient": 1000, "magnitude": 3})", false},
        BoundCase{"NegativeIncome", R"("incomeEarned": {"coefficient": -1, "magnitude": 3})",
                  false},
        BoundCase{"BestRateBeyondAMillionMagnitudes",
                  R"("bestIncomePerSecond": {"coefficient": 1, "magnitude": 1000001})", false},
        BoundCase{"AnUnknownFigureIsSkipped", R"("bestCombo": -5)", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The notation's bounds are its three choices; the reader refuses the first outside each end.
class NotationBounds : public SaveFolderTest, public ::testing::WithParamInterface<int> {};

TEST_P(NotationBounds, OnlyTheThreeChoicesLoad) {
    const int stored = GetParam();
    WriteFile(R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
        "GUI/Settings Screen": {"Settings_UI_Sc": {"numberNotation": )" +
              std::to_string(stored) + R"(, "batterySaver": true}}}}})");
    auto game = Launch();
    const bool sound = stored >= 0 && stored <= 2;
    // A refused notation does not cost the player the save: the outcome is LoadedSound, with that
    // one value skipped.
    EXPECT_EQ(Manager(*game).loadOutcome,
              sound ? SaveManager::LoadOutcome::Loaded : SaveManager::LoadOutcome::LoadedSound);
    auto& s = Get<Settings_UI_Sc>(*game, GuiPath(GuiScreen::SettingsScreen));
    // A refused value leaves the default, 0. For a stored 0 the field looks the same either way,
    // so there only the outcome above shows that it was accepted.
    EXPECT_EQ(static_cast<int>(s.numberNotation), sound ? stored : 0);
    EXPECT_TRUE(s.batterySaver);  // its neighbour loads either way
}

INSTANTIATE_TEST_SUITE_P(Table, NotationBounds, ::testing::Values(-1, 0, 1, 2, 3));

}  // namespace
