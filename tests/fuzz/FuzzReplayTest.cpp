// Every seed and every input that once broke a reader, fed to the fuzzers' own entry points
// (under the asan preset this is the replay with AddressSanitizer and UBSan).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/FuzzTargets.h"

namespace {

std::vector<std::filesystem::path> Inputs(const std::string& target) {
    std::vector<std::filesystem::path> files;
    for (const std::string& folder :
         {FuzzTargets::CorpusFolder(target), FuzzTargets::RegressionFolder(target)})
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const std::string& target, void (*feed)(const std::uint8_t*, std::size_t)) {
    auto files = Inputs(target);
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        const std::string data = b.str();
        // Named before it runs: a crash ends the test without a trace.
        std::fprintf(stderr, "replay %s: %s\n", target.c_str(), f.filename().c_str());
        feed(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }
}

TEST(FuzzReplayTest, TheSaveReaderSurvivesItsCorpusAndEveryInputThatOnceBrokeIt) {
    Replay("save", FuzzTargets::SaveReader);
}

TEST(FuzzReplayTest, TheSceneLoaderSurvivesItsCorpusAndEveryInputThatOnceBrokeIt) {
    Replay("scene", FuzzTargets::SceneLoader);
}

}  // namespace
