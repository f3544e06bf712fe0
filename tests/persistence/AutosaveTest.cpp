#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/GameSession.h"
#include "persistence/SaveManager.h"
#include "platform/services/SaveStore.h"

namespace {

// Counts the writes that reach it; keeps them or not.
class CountingMedium : public MemorySaveMedium {
public:
    CountingMedium(bool keeps, int& writes) : keeps_(keeps), writes_(writes) {}
    bool WriteAtomically(const std::string& text, std::string& error) override {
        ++writes_;
        return MemorySaveMedium::WriteAtomically(text, error);
    }
    bool Keeps() const override { return keeps_; }

private:
    bool keeps_;
    int& writes_;
};

int WritesInAMinuteAndAFocusLoss(bool keeps, bool& focusSaved) {
    GameSession::ResetClassState();
    GameSession::Options o;
    o.assets = std::string(FOUNDRY_ROOT) + "/assets";
    GameSession game(o);
    int writes = 0;
    game.runtime().saveStore.SetMedium(std::make_unique<CountingMedium>(keeps, writes));
    EXPECT_TRUE(game.LoadMainScene());
    for (int i = 0; i < 61 * 60; ++i) game.Step(1.0 / 60);
    game.scene()->SendFocus(false);
    focusSaved = SaveManager::In(*game.scene())->SaveNow();
    GameSession::ResetClassState();
    return writes;
}

TEST(Autosave, WritesOncePerIntervalWhereSavesAreKept) {
    bool saved = false;
    // At 30 s and 60 s of play, at the focus loss, and when asked.
    EXPECT_EQ(WritesInAMinuteAndAFocusLoss(true, saved), 4);
    EXPECT_TRUE(saved);
}

TEST(Autosave, DoesNothingWithNowhereToSave) {
    bool saved = true;
    EXPECT_EQ(WritesInAMinuteAndAFocusLoss(false, saved), 0);
    EXPECT_FALSE(saved);  // nothing was saved, and the caller hears so
}

// Frames of 1/64 and 1/1024 s add up exactly, so a frame lands on the interval itself. The
// interval counts from the last save tried: a full disk is tried again an interval later, not
// at every frame.
class AutosaveEdgeTest : public ::testing::TestWithParam<bool> {};

TEST_P(AutosaveEdgeTest, SavesAtExactlyItsIntervalCountedFromTheLastSave) {
    const bool diskFull = GetParam();
    GameSession::ResetClassState();
    GameSession::Options o;
    o.assets = std::string(FOUNDRY_ROOT) + "/assets";
    GameSession game(o);
    int writes = 0;
    auto medium = std::make_unique<CountingMedium>(true, writes);
    medium->failWrites = diskFull;
    game.runtime().saveStore.SetMedium(std::move(medium));
    ASSERT_TRUE(game.LoadMainScene());
    const double interval = SaveManager::In(*game.scene())->interval;
    constexpr double kFrame = 1.0 / 64, kTick = 1.0 / 1024;
    ASSERT_GT(interval, kFrame);
    ASSERT_EQ(std::fmod(interval, kFrame), 0.0);
    double since = 0;  // seconds since the count started: the first frame, then each save
    auto frame = [&](double seconds) {
        game.Step(seconds);
        since += seconds;
    };
    game.Step(kFrame);  // the first frame
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        while (since + kFrame < interval) frame(kFrame);
        frame(kFrame - kTick);
        EXPECT_EQ(since, interval - kTick);
        EXPECT_EQ(writes, round) << "saved before its interval";
        frame(kTick);
        EXPECT_EQ(writes, round + 1) << "not saved at its interval";
        since = 0;
    }
    GameSession::ResetClassState();
}

INSTANTIATE_TEST_SUITE_P(Disk, AutosaveEdgeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Full" : "Working"; });

}  // namespace
