// A headless run on a save resumes at the saved moment plus --away, whatever the wall clock
// says: the same save, seed and flags print the same lines, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "CommandOutput.h"
#include "game/GameSession.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class HeadlessResumeTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "foundry-resume-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        SaveAGameLeftIn2020();
        save = ReadFile(dir / "save.json");
        ASSERT_FALSE(save.empty());
    }
    void TearDown() override {
        GameSession::ResetClassState();
        fs::remove_all(dir);
    }

    // A game past its tutorial, saved long before today's date.
    void SaveAGameLeftIn2020() {
        GameSession::Options o;
        o.assets = std::string(FOUNDRY_ROOT) + "/assets";
        o.saveDir = dir.string();
        o.launchDate = DateTime::FromCivil(2020, 3, 1, 12);
        GameSession session(o);
        ASSERT_TRUE(session.LoadMainScene());
        Scene& scene = *session.scene();
        scene.FindPath(GuiPath(GuiScreen::Tutorial))->Get<Tutorial_Sc>()->phase =
            Tutorial_Sc::kOver;
        scene.FindPath("Fabricators/Fabricator 1")->Get<Fabricator_Sc>()->level = 30;
        session.Step(1.0 / 60);
        rate = scene.Find("Main")->Get<Undead_Creation_Sc>()->CalculateOverallIncome();
        ASSERT_TRUE(session.Close());
    }

    // A run on a fresh copy of the save.
    std::string Run(const std::string& flags) {
        WriteFile(dir / "save.json", save);
        return CommandOutput(std::string("ASAN_OPTIONS=detect_leaks=0 \"") + FOUNDRY_HEADLESS_BIN +
                             "\" --assets \"" + FOUNDRY_ROOT + "/assets\" --save-dir \"" +
                             dir.string() + "\" --warp 0 --duration 5 --seed 4 " + flags +
                             " 2>/dev/null");
    }

    fs::path dir;
    std::string save;
    AlphabeticNotation rate;
};

TEST_F(HeadlessResumeTest, TheSameSaveAndFlagsPrintTheSameLinesWhateverTheWallClock) {
    const std::string first = Run("--away 3600");
    // The wall clock moves on between the runs; the runs do not see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string second = Run("--away 3600");
    EXPECT_EQ(first, second);
    // An hour after the saved moment, not years after it.
    EXPECT_NE(first.find("offline income offered: " + (rate * 3600.0).ToString() + "\n"),
              std::string::npos)
        << first;
}

// Resumed at the saved moment itself: the first frame's sixtieth of a second is all the time
// since the save.
TEST_F(HeadlessResumeTest, AwayZeroResumesAtTheSavedMoment) {
    const std::string first = Run("--away 0");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Run("--away 0"), first);
    EXPECT_NE(first.find("save: loaded the saved game"), std::string::npos) << first;
    EXPECT_NE(first.find("offline income offered: " + (rate * (1.0 / 60)).ToString() + "\n"),
              std::string::npos)
        << first;
}

}  // namespace
