#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Material.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "presentation/WaterBehaviour.h"
#include "presentation/WaterDrip.h"
#include "presentation/WaterRipple.h"

namespace {

// A pool 10 wide whose trigger tops at y 0, a ring on it, and a drop 2 above it.
class WaterDripTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene scene{runtime, "Drip"};
    SceneObject& water = scene.CreateObject("Water");
    SceneObject& ring = scene.CreateObject("Ripple", &water);
    SceneObject& drop = scene.CreateObject("Drip");

    void SetUp() override {
        water.localPosition = {0, -1, 5};
        Collider& pool = water.Add<Collider>();
        pool.width = 10;
        pool.height = 2;
        pool.isTrigger = true;
        water.Add<Material>();
        water.Add<WaterBehaviour>();
        ring.Add<SpriteRenderer>();
        ring.Add<WaterRipple>();
        drop.localPosition = {1.5f, 2, 0};
        drop.Add<SpriteRenderer>();
        drop.Add<Collider>();
        drop.Add<Rigidbody>().gravity = 20;
        WaterDrip& drip = drop.Add<WaterDrip>();
        drip.minDelay = drip.maxDelay = 1;
        scene.Awake();
    }
    void Frame() {
        runtime.clock.Advance(1.0 / 60);
        scene.Frame();
    }
    WaterDrip& drip() { return *drop.Get<WaterDrip>(); }
    SpriteRenderer& ringSprite() { return *ring.Get<SpriteRenderer>(); }
    int FramesUntilSplash() {
        int frames = 0;
        while (drip().Falling() && frames < 600) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(WaterDripTest, TheDropSplashesWhereItFallsAndTheRingShowsThere) {
    Frame();
    EXPECT_FALSE(ringSprite().enabled);  // still water: no ring
    int frames = FramesUntilSplash();
    EXPECT_GT(frames, 10);  // it fell 1.5 units under gravity, not at once
    EXPECT_LT(frames, 60);
    EXPECT_FALSE(drop.Get<SpriteRenderer>()->enabled);
    EXPECT_FALSE(drop.Get<Rigidbody>()->simulated);
    Frame();
    EXPECT_TRUE(ringSprite().enabled);
    EXPECT_NEAR(ring.WorldPosition().x, 1.5f, 1e-4);
    EXPECT_NEAR(ring.WorldPosition().y, 0, 1e-4);  // on the surface, where its path met it
    EXPECT_FLOAT_EQ(ring.WorldPosition().z, 5);    // keeps its own depth
}

TEST_F(WaterDripTest, TheRingGrowsAndFadesUntilItIsGone) {
    drip().minDelay = drip().maxDelay = 100;  // one drop only
    FramesUntilSplash();
    Frame();
    float size = ring.localScale.x;
    auto alpha = ringSprite().color.a;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(ring.localScale.x, size);
    EXPECT_LT(ringSprite().color.a, alpha);
    for (int i = 0; i < 600 && water.Get<WaterBehaviour>()->effectEnabled; ++i) Frame();
    Frame();
    EXPECT_FALSE(ringSprite().enabled);
}

TEST_F(WaterDripTest, AfterThePauseTheDropFallsAgainFromItsStart) {
    FramesUntilSplash();
    for (int i = 0; i < 50; ++i) Frame();  // under the one-second pause
    EXPECT_FALSE(drip().Falling());
    for (int i = 0; i < 15; ++i) Frame();
    ASSERT_TRUE(drip().Falling());
    EXPECT_TRUE(drop.Get<SpriteRenderer>()->enabled);
    EXPECT_GT(drop.WorldPosition().y, 1.9f);  // back at the start, barely moved
    EXPECT_GT(FramesUntilSplash(), 10);       // and it splashes a second time
}

TEST_F(WaterDripTest, ADropThatMeetsNoWaterStartsOverAfterItsLongestFall) {
    water.SetActive(false);
    drip().maxFall = 1;
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_FALSE(drip().Falling());
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_TRUE(drip().Falling());
}

// Between drops the ring keeps the place it found last; whatever it stands on must still count:
// each frame it is exactly where placing it afresh puts it.
TEST_F(WaterDripTest, TheRingIsPlacedAfreshWhenTheWaterOrTheRingMoves) {
    drip().minDelay = drip().maxDelay = 100;  // one drop only
    FramesUntilSplash();
    Frame();
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"nothing moved", [] {}},
        {"the water moved",
         [&] {
             water.localPosition = {0.25f, -1.5f, 4};
         }},
        {"the water scaled",
         [&] {
             water.localScale = {2, 0.5f, 3};
         }},
        {"the water turned",
         [&] {
             water.localRotation = {0, 180, 0};
         }},
        {"the ring moved",
         [&] {
             ring.localPosition = {7, 7, 7};
         }},
        {"nothing moved again", [] {}},
    };
    for (const auto& [what, step] : steps) {
        step();
        auto at = water.Get<Material>()->GetVector("_EffectPosition");
        Vec3 start = ring.localPosition;
        ring.SetWorldPosition({at[0], at[1], ring.WorldPosition().z});
        Vec3 expected = ring.localPosition;
        ring.localPosition = start;
        Frame();
        ASSERT_TRUE(ringSprite().enabled) << what;
        EXPECT_EQ(ring.localPosition.x, expected.x) << what;
        EXPECT_EQ(ring.localPosition.y, expected.y) << what;
        EXPECT_EQ(ring.localPosition.z, expected.z) << what;
    }
}

}  // namespace
