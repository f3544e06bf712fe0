// The highest level of each fabricator type and of the deliveryman, from both sides: at it every
// value the game computes is a real amount, one above it one of them has left the double range
// (an amount of zero: free levels, walkers worth nothing); the reader takes the highest and
// refuses the next, and the buy buttons stop at it.
#include <gtest/gtest.h>

#include "persistence/SaveBounds.h"
#include "persistence/SavedRecords.h"
#include "screens/Deliveryman_UI.h"
#include "screens/FabricatorScreenFixture.h"
#include "screens/GuiScreens.h"

namespace {

class LevelBoundsTest : public FabricatorScreenFixture {
protected:
    void SetUp() override {
        FabricatorScreenFixture::SetUp();
        Frame();
    }
    // Every value a fabricator at `level` computes, with the boost: true when all are amounts.
    bool AllReal(Fabricator_Sc& f, int level) {
        game().adsMultiplikator = 2;
        f.multiplikator = 1;
        f.level = level;
        f.SetType();
        bool income = f.income.magnitude > 0;  // not the floor of 1 that a zero becomes
        bool needs = f.needs.magnitude > 0;
        f.level = level - 1;
        bool price = !f.GetNextPrice().isZero();  // the price of `level` itself
        game().adsMultiplikator = 1;
        return income && needs && price;
    }
    std::vector<std::string> Read(Fabricator_Sc& f, int level) {
        SavedRecords::Problems problems;
        f.level = 7;
        SavedRecords::ReadFabricator(SaveRecord().WriteInt("level", level), f, problems);
        return problems;
    }
};

TEST_F(LevelBoundsTest, EveryFabricatorTypeStopsAtTheLastLevelWithRealValues) {
    for (int type = 0; type <= 20; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        // Type 0 stands for any type outside 1 to 20 (its own row of the table).
        Fabricator_Sc& f = Fab(type == 0 ? 20 : type);
        const int kept = f.type;
        f.type = type;
        const int top = SaveBounds::MaxFabricatorLevel(type);
        EXPECT_EQ(f.MaxLevel(), top);
        EXPECT_TRUE(AllReal(f, top));
        EXPECT_FALSE(AllReal(f, top + 1));

        EXPECT_TRUE(Read(f, top).empty());
        EXPECT_EQ(f.level, top);
        EXPECT_EQ(Read(f, top + 1).size(), 1u);
        EXPECT_EQ(f.level, 7);  // refused: the field keeps its value

        f.level = top - 1;
        f.multiplikator = 1;
        EXPECT_TRUE(f.NextLevelsInReach());
        f.multiplikator = 2;
        EXPECT_FALSE(f.NextLevelsInReach());
        f.level = 1;
        f.multiplikator = 1;
        f.type = kept;
        f.SetType();
    }
    EXPECT_EQ(SaveBounds::MaxFabricatorLevel(21), SaveBounds::MaxFabricatorLevel(0));
    EXPECT_EQ(SaveBounds::MaxFabricatorLevel(-1), SaveBounds::MaxFabricatorLevel(0));
}

TEST_F(LevelBoundsTest, TheFabricatorScreenBuysUpToTheLastLevelAndNoFurther) {
    // Enough income and parts supply for any price and any needs.
    game().income = AlphabeticNotation(1.0, 1000);
    man().partsIncome = AlphabeticNotation(1.0, 1000);
    for (int type = 1; type <= 20; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        Fabricator_Sc& f = Fab(type);
        const int top = f.MaxLevel();
        f.level = top - 1;
        f.multiplikator = 1;
        f.SetType();
        ui().Show(&f);
        EXPECT_NE(Text({7, 3, 0}).text, Fabricator_UI_Sc::kMaxLevelText);
        ui().BuyOne();
        EXPECT_EQ(f.level, top);
        EXPECT_EQ(Text({7, 3, 0}).text, Fabricator_UI_Sc::kMaxLevelText);
        const AlphabeticNotation before = game().income;
        ui().BuyOne();
        EXPECT_EQ(f.level, top);
        EXPECT_EQ(game().income.coefficient, before.coefficient);  // nothing paid
        // A multi-buy that would pass the top buys nothing either.
        f.level = top - 5;
        ui().SetMultiplikator(10);
        EXPECT_EQ(Text({7, 3, 0}).text, Fabricator_UI_Sc::kMaxLevelText);
        ui().BuyOne();
        EXPECT_EQ(f.level, top - 5);
        ui().SetMultiplikator(1);
        ui().Exit();
        f.level = 0;
        f.SetType();
    }
}

TEST_F(LevelBoundsTest, TheDeliverymanStopsAtTheLastLevelWithRealValues) {
    Deliveryman_Sc& d = man();
    const int top = Deliveryman_Sc::MaxLevel();
    EXPECT_EQ(top, SaveBounds::kMaxDeliverymanLevel);
    d.multiplikator = 1;
    auto allReal = [&](int level) {
        d.level = level;
        bool income = d.GetIncome().magnitude > 0;
        d.level = level - 1;
        bool price = !d.GetNextPrice().isZero();
        return income && price;
    };
    EXPECT_TRUE(allReal(top));
    EXPECT_FALSE(allReal(top + 1));

    auto read = [&](int level) {
        SavedRecords::Problems problems;
        d.level = 7;
        SavedRecords::ReadDeliveryman(SaveRecord().WriteInt("level", level), d, problems);
        return problems;
    };
    EXPECT_TRUE(read(top).empty());
    EXPECT_EQ(d.level, top);
    EXPECT_EQ(read(top + 1).size(), 1u);
    EXPECT_EQ(d.level, 7);

    // The screen buys the last level and no further.
    Deliveryman_UI& screen = Get<Deliveryman_UI>("Deliveryman Gate");
    game().income = AlphabeticNotation(1.0, 1000);
    d.level = top - 1;
    screen.SetMultiplikator(1);
    screen.BuyOne();
    EXPECT_EQ(d.level, top);
    TextLabel& price =
        *At(GuiPath(GuiScreen::DeliverymanScreen)).ChildAt({5, 3, 0})->Get<TextLabel>();
    EXPECT_EQ(price.text, Deliveryman_UI::kMaxLevelText);
    screen.BuyOne();
    EXPECT_EQ(d.level, top);
    d.level = top - 5;
    screen.SetMultiplikator(10);
    screen.BuyOne();
    EXPECT_EQ(d.level, top - 5);
    EXPECT_EQ(price.text, Deliveryman_UI::kMaxLevelText);
}

}  // namespace
