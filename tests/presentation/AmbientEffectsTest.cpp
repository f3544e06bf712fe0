/*
 * Runs small scene effects and reads the results from positions, material values and object
 * states. Time moves only through Frame, so each test decides how much of it a behaviour sees.
 * Objects get their components first, then scene.Awake() runs, then come frames or direct calls.
 * The first water tests call TriggerEntered themselves with the body's physics off; the last one
 * lets the body fall in.
 */
#include <gtest/gtest.h>

#include "platform/engine/Material.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "presentation/Belt_Transition_Sc.h"
#include "presentation/UnderwaterUI.h"
#include "presentation/VignettesUI.h"
#include "presentation/WaterBehaviour.h"

namespace {

class AmbientEffectsTest : public ::testing::Test {
protected:
    // Declared before scene, which is constructed from it.
    Runtime runtime;
    Scene scene{runtime, "Effects"};
    void Frame(double seconds = 1.0 / 60) {
        // The clock moves first, so the scene's frame already sees the new time.
        runtime.clock.Advance(seconds);
        scene.Frame();
    }
};

TEST_F(AmbientEffectsTest, BeltSegmentsScrollLeftAndWrapBelow48) {
    SceneObject& belt = scene.CreateObject("Belt");
    // One step is 0.1 to the left. 48.05 goes to 47.95 and wraps, 48.1 lands on the edge, and the
    // other two just move. The wrapped segment lands on exactly 141.25, where the last one
    // started.
    const float starts[4] = {48.05f, 48.1f, 90.0f, 141.25f};
    for (float x : starts) scene.CreateObject("Segment", &belt).localPosition = {x, 2, 3};
    belt.Add<Belt_Transition_Sc>();
    scene.Awake();
    Frame(0.02);  // first frame, no step yet
    EXPECT_EQ(belt.Child(0)->localPosition.x, 48.05f);
    Frame(0.02);                                         // 0.04 s: one step
    EXPECT_EQ(belt.Child(0)->localPosition.x, 141.25f);  // fell below 48 and wrapped
    EXPECT_EQ(belt.Child(0)->localPosition.y, 2);
    EXPECT_NEAR(belt.Child(1)->localPosition.x, 48.0f, 1e-4);  // 48.1 - 0.1 is not below 48
    EXPECT_NEAR(belt.Child(2)->localPosition.x, 89.9f, 1e-4);
    EXPECT_NEAR(belt.Child(3)->localPosition.x, 141.15f, 1e-4);
}

class WaterTest : public AmbientEffectsTest {
protected:
    // These references can be set here because the base fixture, and the scene in it, is built
    // first.
    SceneObject& water = scene.CreateObject("Water");
    SceneObject& body = scene.CreateObject("Body");
    void SetUp() override {
        water.localPosition = {0, 0, 0};
        water.Add<Collider>().isTrigger = true;
        // Centred on the origin, the box spans x from -5 to 5 and y from -1 to 1, so its top is at
        // 1.
        water.Get<Collider>()->width = 10;
        water.Get<Collider>()->height = 2;
        water.Add<Material>();
        water.Add<WaterBehaviour>();
        // Above the water and moving straight down: at 5 units a second the path from y 3 meets
        // the surface at (1, 1).
        body.localPosition = {1, 3, 0};
        body.Add<Collider>();
        body.Add<Rigidbody>().velocity = {0, -5, 0};
        body.Get<Rigidbody>()->simulated = false;  // tests call TriggerEntered themselves
        scene.Awake();
    }
    Material& material() { return *water.Get<Material>(); }
};

TEST_F(WaterTest, ABodyStartsARippleWhereItsPathMeetsTheWater) {
    water.Get<WaterBehaviour>()->TriggerEntered(body);
    EXPECT_TRUE(water.Get<WaterBehaviour>()->effectEnabled);
    auto at = material().GetVector("_EffectPosition");
    EXPECT_FLOAT_EQ(at[0], 1);
    EXPECT_FLOAT_EQ(at[1], 1);  // the top of the water box
    EXPECT_FLOAT_EQ(material().GetFloat("_EffectAmplitude"), 2);
    EXPECT_FLOAT_EQ(material().GetFloat("_EffectRadius"), 0.5f);
}

TEST_F(WaterTest, TheRippleFadesGeometricallyThenSwitchesOff) {
    water.Get<WaterBehaviour>()->TriggerEntered(body);
    // 2 × 0.98^n first reaches 0.01 or below at n = 263 (float arithmetic).
    int frames = 0;
    float amplitude = 2;
    // The frame limit ends the loop if the ripple never switches off.
    while (water.Get<WaterBehaviour>()->effectEnabled && frames < 1000) {
        Frame();
        ++frames;
        // The frame that switches the ripple off also zeroes the amplitude, so it is left out of
        // the comparison.
        if (water.Get<WaterBehaviour>()->effectEnabled) {
            EXPECT_LT(material().GetFloat("_EffectAmplitude"), amplitude);
            amplitude = material().GetFloat("_EffectAmplitude");
        }
    }
    // This is the last value seen while the ripple was on, 2 × 0.98^262, about 0.01005, so the
    // limit sits slightly above 0.01.
    EXPECT_LE(amplitude, 0.0102f);
    EXPECT_GT(frames, 250);
    EXPECT_EQ(material().GetFloat("_EffectAmplitude"), 0);
    EXPECT_EQ(material().GetFloat("_EffectRadius"), 0);
}

TEST_F(WaterTest, ATriggerBodyNeverStartsARipple) {
    body.Get<Collider>()->isTrigger = true;
    water.Get<WaterBehaviour>()->TriggerEntered(body);
    EXPECT_FALSE(water.Get<WaterBehaviour>()->effectEnabled);
}

TEST_F(AmbientEffectsTest, SelectorsNameThemselvesAndSwitchTheirChoice) {
    SceneObject& waterUi = scene.CreateObject("Water UI");
    waterUi.Add<Dropdown>();
    UnderwaterUI& under = waterUi.Add<UnderwaterUI>();
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    // The index passed to OnChange picks the entry, and a null entry is a valid choice that shows
    // nothing.
    under.options = {&a, nullptr, &b};

    SceneObject& vignetteUi = scene.CreateObject("Vignette UI");
    vignetteUi.Add<Dropdown>();
    VignettesUI& vignettes = vignetteUi.Add<VignettesUI>();
    SceneObject& screen = scene.CreateObject("Vignette");
    vignettes.image = &screen.Add<Image>();
    // The first sprite is empty, so choosing index 0 hides the image's object instead of drawing a
    // blank.
    vignettes.options = {Sprite{}, Sprite{"Scene/Vignette/0"}};
    scene.Awake();
    Frame();
    EXPECT_EQ(waterUi.Get<Dropdown>()->caption, "Water Type");
    EXPECT_EQ(vignetteUi.Get<Dropdown>()->caption, "Vingette Type");

    under.OnChange(2);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    under.OnChange(1);  // the empty entry: nothing shown
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());

    vignettes.OnChange(1);
    EXPECT_TRUE(screen.ActiveSelf());
    EXPECT_EQ(vignettes.image->sprite.Path(), "Scene/Vignette/0");
    vignettes.OnChange(0);
    EXPECT_FALSE(screen.ActiveSelf());
}

}  // namespace

namespace {

TEST_F(WaterTest, AFallingBodyRipplesTheWaterOnceWhenItEntersIt) {
    // Turns on the physics that SetUp switched off, so the scene has to notice the contact itself.
    body.Get<Rigidbody>()->simulated = true;
    // At 60 units a second a frame of 1/60 s moves the body by 1, so it goes from 3 to the surface
    // at 1 in two moving frames; the limit of 4 leaves some room.
    body.Get<Rigidbody>()->velocity = {0, -60, 0};  // from y 3 into the box that tops at 1
    int frames = 0;
    while (!water.Get<WaterBehaviour>()->effectEnabled && frames < 10) {
        Frame(1.0 / 60);
        ++frames;
    }
    EXPECT_TRUE(water.Get<WaterBehaviour>()->effectEnabled);
    EXPECT_LE(frames, 4);
    float amplitude = material().GetFloat("_EffectAmplitude");
    Frame(1.0 / 60);  // still inside: no second start
    // A second start would set the amplitude back to 2, so a lower value shows that the ripple
    // only went on fading.
    EXPECT_LT(material().GetFloat("_EffectAmplitude"), amplitude);
}

}  // namespace
