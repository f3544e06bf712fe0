// The bounds both the reader and the game's adders keep, and the size of the largest save the
// game can write.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "MainSceneFixture.h"
#include "persistence/SaveBounds.h"
#include "persistence/SaveManager.h"
#include "persistence/SavedRecords.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"
#include "simulation/Undead_Sc.h"

namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

TEST(SaveBoundsTest, SkullsAddUpToTheTopAndStayThere) {
    struct Case {
        std::int32_t have, add, expected;
    };
    // kTop - 60 plus 60 lands exactly on the top, while kTop - 59 plus 60 would pass it by one and
    // overflow 32 bits, so it has to stop at kTop. The last row shows that a negative amount is
    // subtracted as usual.
    for (const Case& c : {Case{0, 60, 60}, Case{kTop - 60, 60, kTop}, Case{kTop - 59, 60, kTop},
                          Case{kTop, 10000, kTop}, Case{kTop, 0, kTop}, Case{100, -40, 60}}) {
        EXPECT_EQ(SaveBounds::AddSkulls(c.have, c.add), c.expected) << c.have << " + " << c.add;
    }
}

TEST(SaveBoundsTest, AmountsAddUpToTheLargestASaveHoldsAndStayThere) {
    const double top = SaveBounds::kLargestCoefficient;
    // Coefficients stay below 1000, so the largest is the last double before it, not 1000 itself.
    EXPECT_EQ(top, std::nextafter(SaveBounds::kMaxCoefficient, 0.0));
    struct Case {
        const char* label;
        AlphabeticNotation a, b;
        double coefficient;
        std::int32_t magnitude;
    };
    // 600 + 600 is 1200, which carries to 1.2 one magnitude higher. From 999,999 that still fits;
    // from 1,000,000 it would need 1,000,001, so the sum becomes the largest amount instead.
    const Case cases[] = {
        {"far below: plain addition", {2.0, 5}, {3.0, 5}, 5.0, 5},
        {"up to the top magnitude", {600.0, 999'999}, {600.0, 999'999}, 1.2, 1'000'000},
        {"one past the top magnitude", {600.0, 1'000'000}, {600.0, 1'000'000}, top, 1'000'000},
        {"the top plus anything", {top, 1'000'000}, {top, 1'000'000}, top, 1'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AlphabeticNotation sum = SaveBounds::Add(c.a, c.b);
        // The tolerance is relative, as a carry rescales the coefficient and may round its last
        // digits. The magnitude must match exactly.
        EXPECT_NEAR(sum.coefficient, c.coefficient, 1e-12 * c.coefficient);
        EXPECT_EQ(sum.magnitude, c.magnitude);
    }
    // Fractions below the smallest the reader takes are nothing.
    AlphabeticNotation tiny;
    tiny.coefficient = 5;
    tiny.magnitude = -1'000'001;
    EXPECT_TRUE(SaveBounds::Capped(tiny).isZero());
    // The lower bound is inclusive: one magnitude further down became zero above, this one is
    // kept.
    tiny.magnitude = -1'000'000;
    EXPECT_EQ(SaveBounds::Capped(tiny).magnitude, -1'000'000);
}

class LargestSaveTest : public MainSceneFixture {};

// The longest numbers the walker record holds within its bounds: 17 digits and an exponent.
constexpr float kLongFloat = -2.8926721466842832e-28f;
// What counts is the length of the text, not the amount: this takes 23 characters, where
// 999.9999999999999 takes 17.
constexpr double kLongCoefficient = 3.0831457278495866e-236;

TEST_F(LargestSaveTest, AFullArmyAtTheHighestLimitWithTheLongestNumbersFitsTheBound) {
    Frame();
    auto& g = Get<Undead_Creation_Sc>("Main");
    Get<Settings_UI_Sc>(GuiPath(GuiScreen::SettingsScreen)).maxZombies = SaveBounds::kMaxMaxZombies;
    for (int i = 0; i < SaveBounds::kMaxMaxZombies; ++i)
        g.CreateUndead(1 + i % 20, AlphabeticNotation(1.0), nullptr, ArmourSet{});
    // With fewer walkers the sizes measured below would say nothing about the largest save.
    ASSERT_EQ(g.undeadArmy.size(), static_cast<size_t>(SaveBounds::kMaxMaxZombies));
    std::size_t longestWalker = 0;
    for (Undead_Sc* u : g.undeadArmy) {
        u->state = 4;
        u->type = 20;
        u->targetLocation = {kLongFloat, kLongFloat, kLongFloat};
        u->object().localPosition = {kLongFloat, kLongFloat, kLongFloat};
        // Negated back to positive, because the reader refuses a scale whose z is not above 0.
        u->object().localScale = {-kLongFloat, -kLongFloat, -kLongFloat};
        // Just above 0.1, the least speed the reader takes.
        u->speed = 0.10000001f;
        u->income.coefficient = kLongCoefficient;
        // The minus sign makes this one character longer than the top magnitude.
        u->income.magnitude = -SaveBounds::kMaxMagnitude;
        // The extra byte is for the comma between walkers in the array.
        longestWalker =
            std::max(longestWalker, SavedRecords::WriteWalker(*u).Json().dump().size() + 1);
    }
    EXPECT_LE(longestWalker, SaveBounds::kMaxWalkerBytes);
    // The rest of the game at its longest too.
    for (int type = 1; type <= 20; ++type) {
        auto& f = Get<Fabricator_Sc>("Fabricators/Fabricator " + std::to_string(type));
        f.level = f.MaxLevel();
        f.researchLvl = 5;
        f.researchAds = 5;
        f.upgradeDatetime = DateTime::FromCivil(9999, 12, 31, 23, 59, 59);
    }
    Get<Deliveryman_Sc>("Delivery Road/Deliveryman").level = Deliveryman_Sc::MaxLevel();
    g.skulls = kTop;
    // The lowest magnitude again, for its length; a huge income would give a shorter text.
    g.income = {kLongCoefficient, -SaveBounds::kMaxMagnitude};
    g.parts = {kLongCoefficient, -SaveBounds::kMaxMagnitude};
    g.bonusDateTimer = DateTime::FromCivil(9999, 12, 31, 23, 59, 59);

    // The text is built in memory, so its size is measured without writing a file.
    std::size_t bytes = SaveManager::In(scene())->Capture().FileText().size();
    std::printf("largest save: %zu bytes (%zu per walker at most; bound %zu)\n", bytes,
                longestWalker, SaveBounds::kMaxSaveBytes);
    EXPECT_LE(bytes, SaveBounds::kMaxSaveBytes);
    // If the save format shrinks to half the bound or less, this fails and the bound has to be
    // lowered with it.
    EXPECT_GT(bytes, SaveBounds::kMaxSaveBytes / 2);  // the bound is sized from it, not loose
}

}  // namespace
