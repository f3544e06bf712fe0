#include <gtest/gtest.h>

#include <memory>

#include "game/GameSession.h"
#include "persistence/SaveManager.h"
#include "platform/SaveStore.h"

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

}  // namespace
