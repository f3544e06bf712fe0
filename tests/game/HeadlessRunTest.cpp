// The headless game with a fixed seed prints the same lines, byte for byte, as the recorded
// runs in tests/game/recorded/: a guard for engine work that must not change what happens.
// To record a run again on purpose, run the command below and write its output there.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "CommandOutput.h"

namespace {

struct RecordedRun {
    const char* file;
    const char* flags;
};

// A player through the tutorial into the first fabricators; a rich start that keeps the army
// at its limit (walkers cashed in at once, the last stretch full, the pool at its size).
constexpr std::array<RecordedRun, 2> kRuns{{
    {"autoplay_seed7_1800s.txt", "--autoplay --warp 0 --duration 1800 --seed 7"},
    {"full_army_seed3_1800s.txt",
     "--autoplay --warp 0 --duration 1800 --seed 3 --deliveryman-level 300 --tutorial-phase 29 "
     "--income 1e40"},
}};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line that differs, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        bool moreE = static_cast<bool>(std::getline(e, le));
        bool moreA = static_cast<bool>(std::getline(a, la));
        if (!moreE && !moreA) return "no line differs (line endings?)";
        if (le != la || moreE != moreA)
            return "line " + std::to_string(line) + ":\n  recorded: " + (moreE ? le : "<end>") +
                   "\n  now:      " + (moreA ? la : "<end>");
    }
}

class HeadlessRun : public testing::TestWithParam<RecordedRun> {};

TEST_P(HeadlessRun, PrintsTheRecordedLinesByteForByte) {
    const RecordedRun& run = GetParam();
    std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + FOUNDRY_HEADLESS_BIN +
                          "\" --assets \"" + FOUNDRY_ROOT + "/assets\" " + run.flags +
                          " 2>/dev/null";
    std::string expected = ReadFile(std::string(FOUNDRY_ROOT) + "/tests/game/recorded/" + run.file);
    ASSERT_FALSE(expected.empty()) << run.file;
    std::string actual = CommandOutput(command);
    EXPECT_TRUE(actual == expected) << command << "\n" << FirstDifference(expected, actual);
}

INSTANTIATE_TEST_SUITE_P(Recorded, HeadlessRun, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RecordedRun>& info) {
                             return info.index == 0 ? std::string("TutorialAndFirstFabricators")
                                                    : std::string("ArmyAtItsLimit");
                         });

}  // namespace
