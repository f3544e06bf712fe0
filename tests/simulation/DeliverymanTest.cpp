/*
 * Checks the delivery man in two ways: as an object of the main scene, and as a bare
 * Deliveryman_Sc whose formulas need no scene. The scene tests set a level, run a frame so that it
 * takes effect, then move him by game time or by calling MovementTick directly. A trip ends by
 * adding his load to the game's parts, which the HUD label must follow. The formula tests pin
 * loads, prices and speeds as displayed text or within a tolerance, and the speed tiers exactly.
 */
#include <gtest/gtest.h>

#include "MainSceneFixture.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

class DeliverymanTest : public MainSceneFixture {
protected:
    Deliveryman_Sc& man() { return Get<Deliveryman_Sc>("Delivery Road/Deliveryman"); }
    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    std::string PartsText() {
        return Get<TextLabel>(GuiPath(GuiScreen::Hud) + "/Top Bar/Parts Text").text;
    }
};

TEST_F(DeliverymanTest, LevelZeroStandsStillAndBringsNothing) {
    Vec3 start = man().object().localPosition;
    Run(60);
    EXPECT_EQ(man().object().localPosition, start);
    EXPECT_TRUE(game().parts.isZero());
    EXPECT_EQ(PartsText(), "0.00");
}

TEST_F(DeliverymanTest, EachTripDropsOneLoadAndTheFirstMovesTheTutorialOn) {
    man().level = 1;
    game().tutorial->phase = 1;
    Frame();
    EXPECT_EQ(man().partsIncome.ToString(), "866.07");
    // 54.51 units at 0.25 a tick: the drop comes on the 218th movement tick.
    int ticks = 0;
    // The cap of 1000 ticks turns a man who never arrives into a failed check instead of an
    // endless loop.
    while (game().parts.isZero() && ticks < 1000) {
        game().MovementTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 218);
    EXPECT_EQ(PartsText(), "866.07");
    EXPECT_FALSE(man().delivery);
    EXPECT_EQ(game().tutorial->phase, 2);
    // The load he carries is a child object that is shown only while delivery is true, so it
    // disappears at the drop and is back at the pick-up point.
    EXPECT_FALSE(At("Delivery Road/Deliveryman/#2/#0").ActiveSelf());
    EXPECT_TRUE(man().object().localRotation.Mirrored());

    // Back to the pick-up point with empty hands, then another load.
    while (!man().delivery) game().MovementTick();
    EXPECT_TRUE(At("Delivery Road/Deliveryman/#2/#0").ActiveSelf());
    while (man().delivery) game().MovementTick();
    // Two loads make 1732.14, and the notation cuts digits off rather than rounding them.
    EXPECT_EQ(PartsText(), "1.7K");
    // The second drop leaves the phase alone: only a drop made in phase 1 moves the tutorial on
    // here.
    EXPECT_EQ(game().tutorial->phase, 2);
}

TEST_F(DeliverymanTest, MovementTicksEveryThirtyMillisecondsWithoutCatchingUp) {
    man().level = 1;
    Frame();
    float x0 = man().object().localPosition.x;
    Frame(0.02);  // not yet a tick
    EXPECT_EQ(man().object().localPosition.x, x0);
    Frame(0.02);  // 0.04 s since the last tick: one tick
    EXPECT_NEAR(man().object().localPosition.x - x0, 0.25f, 1e-4);
    // Catching up would give 33 ticks for this second, about 8.25 units instead of 0.25.
    Frame(1.0);  // a long frame is still one tick
    EXPECT_NEAR(man().object().localPosition.x - x0, 0.5f, 1e-4);
}

struct LevelCase {
    int level;
    int multiplikator;
    const char* load;
    const char* nextPrice;
    float speed;
    const char* tripTime;
};

// The price for a multiplikator of 10 is the sum of ten successive level prices, each a little
// dearer than the last: 44.14 from level 1, not 10 times 3.08. The trip time is 3 divided by the
// speed, so 0.27 gives 11.11.
TEST(DeliverymanFormulas, LoadsPricesAndTripTimesShowAsTheGameShowsThem) {
    const LevelCase cases[] = {
        {0, 1, "824.00", "2.86", 0.25f, "12.00"},   {1, 1, "866.07", "3.08", 0.25f, "12.00"},
        {1, 10, "866.07", "44.14", 0.25f, "12.00"}, {10, 1, "1.3K", "6.04", 0.25f, "12.00"},
        {26, 1, "3K", "20.07", 0.27f, "11.11"},     {100, 1, "119K", "5.1K", 0.29f, "10.34"},
        {500, 1, "53T", "55a", 0.33f, "9.09"},
    };
    for (const LevelCase& c : cases) {
        Deliveryman_Sc d;
        d.level = c.level;
        d.multiplikator = c.multiplikator;
        SCOPED_TRACE(c.level);
        EXPECT_EQ(d.GetIncome().ToString(), c.load);
        EXPECT_EQ(d.GetNextPrice().ToString(), c.nextPrice);
        EXPECT_FLOAT_EQ(d.GetSpeed(), c.speed);
        char trip[16];
        std::snprintf(trip, sizeof trip, "%.2f", d.GetRealSpeed(d.GetSpeed()));
        EXPECT_STREQ(trip, c.tripTime);
    }
}

// Each threshold level still belongs to the slower tier: 25 runs at 0.25 and 26 is the first at
// 0.27.
TEST(DeliverymanFormulas, SpeedTiersAndTheirSinglePrecisionValues) {
    const std::pair<int, float> tiers[] = {{25, 0.25f},  {26, 0.27f},  {50, 0.27f},   {51, 0.29f},
                                           {100, 0.29f}, {101, 0.31f}, {250, 0.31f},  {251, 0.33f},
                                           {500, 0.33f}, {501, 0.35f}, {1000, 0.35f}, {1001, 0.4f}};
    for (auto [level, speed] : tiers)
        EXPECT_EQ(Deliveryman_Sc::SpeedOfLevel(level), speed) << level;
    EXPECT_EQ(static_cast<double>(Deliveryman_Sc::SpeedOfLevel(26)), 0.27000001072883606);
}

TEST(DeliverymanFormulas, NextSpeedLooksAtTheTierAfterThePurchase) {
    Deliveryman_Sc d;
    d.level = 20;
    d.multiplikator = 10;
    EXPECT_NEAR(d.GetNextSpeed(), 11.11f, 0.005f);
    d.level = 25;
    d.multiplikator = 1;
    EXPECT_NEAR(d.GetNextSpeed(), 11.11f, 0.005f);
}

TEST(DeliverymanFormulas, PricesFollowTheMultiplier) {
    Deliveryman_Sc d;
    d.level = 999;
    EXPECT_NEAR(static_cast<double>(d.GetNextPrice()) / 9.9e32, 1.0, 0.01);
    // With no levels to buy the price is zero, and a negative count is treated the same way.
    d.multiplikator = 0;
    EXPECT_TRUE(d.GetNextPrice().isZero());
    d.multiplikator = -3;
    EXPECT_TRUE(d.GetNextPrice().isZero());
    d.level = 500;
    d.multiplikator = 1;
    EXPECT_NEAR(static_cast<double>(d.GetIncome()) / 5.37e13, 1.0, 0.01);
    d.level = 100;
    EXPECT_NEAR(static_cast<double>(d.GetIncome()), 119871, 5);
}

TEST_F(DeliverymanTest, ANewSpeedTierWaitsForTheNextLaunch) {
    man().level = 25;
    Frame();
    EXPECT_EQ(man().speed, 0.25f);
    man().level = 26;
    // SetType renews the load and the gate label at once but leaves the speed of the trip under
    // way, although level 26 belongs to the 0.27 tier.
    man().SetType();
    EXPECT_EQ(man().speed, 0.25f);
    EXPECT_EQ(man().partsIncome.ToString(), man().GetIncome().ToString());
    EXPECT_EQ(Get<TextLabel>("Deliveryman Gate/Deliveryman Gate Text").text, "26");
}

}  // namespace
