// What the import accepts: a file the reader loads in full and whose save, written again by the
// game, still fits where saves are kept.
#include <gtest/gtest.h>

#include <string>

#include "MainSceneFixture.h"
#include "persistence/SaveBounds.h"
#include "persistence/SaveImport.h"

namespace {

// Walkers with a type and a speed (the rest of each record takes its default): small in the
// file, but each one written back in full.
std::string Walkers(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::string(i ? "," : "") + R"({"type":)" + std::to_string(1 + i % 20) +
             R"(,"speed":0.1})";
    return s;
}

std::string Game(int walkers, int limit, const std::string& purchases = "") {
    return R"({"format":"undead-foundry-save","version":1,"keys":{"MainScene":{)"
           R"("GUI/Settings Screen":{"Settings_UI_Sc":{"maxZombies":)" +
           std::to_string(limit) + R"(}},"Main":{"Undead_Creation_Sc":{"undeadArmy":[)" +
           Walkers(walkers) +
           R"(],"skulls":5}},"GUI/Store":{"MyStoreClass":{"creditedPurchases":[)" + purchases +
           "]}}}}}";
}

// One pending purchase of the store with an id `length` letters long: a list no game grows, which
// the game would write back whole.
std::string Purchase(size_t length) {
    return R"({"transactionID":")" + std::string(length, 'x') + R"("})";
}

class SaveImportTest : public MainSceneFixture {
protected:
    SaveImport::Check CheckText(const std::string& text) {
        return SaveImport::CheckBytes(runtime(), "MainScene", "save.json", text);
    }
};

TEST_F(SaveImportTest, AFullArmyAtTheHighestLimitIsImported) {
    SaveImport::Check c = CheckText(Game(SaveBounds::kMaxMaxZombies, SaveBounds::kMaxMaxZombies));
    EXPECT_TRUE(c.accepted) << c.reason;
}

// The file whose every later save used to fail on the browser's quota: its army is bounded by its
// army limit, the walkers past it cashed in at once, so the game saves it back small.
TEST_F(SaveImportTest, TwentyThousandWalkersAtALimitOfFiftyComeBackAsFifty) {
    SaveImport::Check c = CheckText(Game(20'000, 50));
    EXPECT_TRUE(c.accepted) << c.reason;
    EXPECT_FALSE(c.summary.empty());
}

TEST_F(SaveImportTest, ASaveThatWouldBeWrittenBackTooBigIsRefusedAndOneThatFitsIsNot) {
    // Far too big first: the refusal says how big the game's save of it would be.
    const size_t length = SaveBounds::kMaxSaveBytes + 1000;
    SaveImport::Check big = CheckText(Game(0, 50, Purchase(length)));
    ASSERT_FALSE(big.accepted);
    const std::string& why = big.reason;
    ASSERT_NE(why.find("too big to be saved again ("), std::string::npos) << why;
    const size_t bytes = std::stoul(why.substr(why.find('(') + 1));
    ASSERT_GT(bytes, SaveBounds::kMaxSaveBytes);
    // Then the id shortened so that the save is exactly the bound, and one byte over it.
    const size_t fitting = length - (bytes - SaveBounds::kMaxSaveBytes);
    SaveImport::Check fits = CheckText(Game(0, 50, Purchase(fitting)));
    EXPECT_TRUE(fits.accepted) << fits.reason;
    SaveImport::Check oneOver = CheckText(Game(0, 50, Purchase(fitting + 1)));
    EXPECT_FALSE(oneOver.accepted);
    EXPECT_NE(oneOver.reason.find("(" + std::to_string(SaveBounds::kMaxSaveBytes + 1) + " bytes"),
              std::string::npos)
        << oneOver.reason;
}

}  // namespace
