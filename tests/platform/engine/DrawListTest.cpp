/*
 * Builds small scenes in code, runs a DrawListBuilder over them for a given window size and checks
 * the flat list that comes out: where each item lands in pixels, in what order, and what a tap
 * hits. World units and canvas units both become window pixels here, with y turned from up to
 * down. The list holds world items first and UI items after them, and its hit test answers from
 * the last build, so a scene change shows only after building again. The later fixtures add a
 * character rig, drawn slot by slot or composed into one cached picture, and the last test does
 * the same with the real main scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "MainSceneFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CharacterRig.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Input.h"
#include "platform/engine/Material.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// The rig tests read the shipped asset, not a made-up one, so a change to its part sizes, order or
// swing can break the numbers expected below, such as the torso's 1.28 units of height above the
// feet.
std::string RigFile() {
    return std::string(FOUNDRY_ROOT) + "/assets/rig/undead.json";
}

// The scene is constructed from the runtime, so the runtime must be declared first, which also
// makes it outlive the scene. Items in the list point back at scene objects, so the list is only
// worth reading while those objects exist.
class DrawListTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene scene{runtime, "Draw"};
    DrawList list;

    // The helper hides the component type of the same name inside the fixture, hence the leading
    // :: where the component is added. The half height is in world units: 10 shows 20 units from
    // top to bottom, whatever the window's width.
    SceneObject& Camera(float x, float y, float halfHeight) {
        SceneObject& cam = scene.CreateObject("Main Camera");
        cam.localPosition = {x, y, -10};
        cam.Add<::Camera>().orthographicSize = halfHeight;
        return cam;
    }
    // All these sprites share one picture name, so tests tell them apart by object name. Width and
    // height are in world units; z and the sorting order only decide what covers what.
    SceneObject& SpriteAt(const std::string& name, Vec3 at, float w = 1, float h = 1, int order = 0,
                          SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.localPosition = at;
        auto& sr = o.Add<SpriteRenderer>();
        sr.sprite = Sprite{"Scene/Gate/0"};
        sr.width = w;
        sr.height = h;
        sr.sortingOrder = order;
        return o;
    }
    SceneObject& Canvas() {
        SceneObject& gui = scene.CreateObject("GUI");
        gui.Add<::Canvas>();
        return gui;
    }
    // Gives the object a place and a size but nothing visible: a box yields a drawn item once the
    // test adds an Image or a TextLabel to it.
    SceneObject& UiBox(const std::string& name, SceneObject& parent, Vec3 at, float w, float h) {
        SceneObject& o = scene.CreateObject(name, &parent);
        o.localPosition = at;
        auto& box = o.Add<RectBox>();
        box.width = w;
        box.height = h;
        return o;
    }
    // Wakes the scene on the first call only, so a test can change it and build again. The builder
    // is taken by value and dies on return, along with any pictures it composed; tests that look
    // into pictures therefore keep their own builder and call it directly.
    void Build(int w, int h, DrawListBuilder builder = DrawListBuilder()) {
        if (!scene.Awoken()) scene.Awake();
        builder.Build(scene, w, h, list);
    }
    // Null means the object was not drawn, which several tests expect. The pointer leads into the
    // list's vector, so fetch it again after another build.
    const DrawItem* ItemOf(const std::string& name) const {
        for (const DrawItem& i : list.items)
            if (i.object && i.object->name == name) return &i;
        return nullptr;
    }
    // The index is the drawing order, a higher one being drawn later and so on top. A missing item
    // gives -1, which fails a comparison with an expected place.
    int IndexOf(const std::string& name) const {
        for (size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i].object && list.items[i].object->name == name)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(DrawListTest, TheCameraCentresTheViewAndItsHalfHeightSetsTheScale) {
    Camera(10, 5, 10);
    // The gate is 2 units right of the camera and 1 below it, so at 20 pixels per unit it lands at
    // (140, 220) in a window centred on (100, 200).
    SpriteAt("Gate", {12, 4, -49}, 2, 4);
    Build(200, 400);  // 400 px for 20 units: 20 px per unit

    const DrawItem* gate = ItemOf("Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_FLOAT_EQ(list.view.pixelsPerUnit, 20);
    EXPECT_FLOAT_EQ(gate->x, 100 + 2 * 20);
    EXPECT_FLOAT_EQ(gate->y, 200 + 1 * 20);  // one unit below the centre, y down on screen
    EXPECT_FLOAT_EQ(gate->w, 40);
    EXPECT_FLOAT_EQ(gate->h, 80);
    EXPECT_FALSE(gate->ui);
}

TEST_F(DrawListTest, TransformsKeptElsewhereAreWrittenBeforeAnythingIsDrawn) {
    Camera(0, 0, 10);
    SceneObject& gate = SpriteAt("Gate", {0, 0, -49});
    int writes = 0;
    // The callback moves the gate from x 0 to x 3 during the build. Its item can only land at 160
    // if the callback runs before positions are read; the counter shows it runs once per build and
    // no more after Remove.
    auto handle = runtime.deferredTransforms.Add([&] {
        gate.localPosition = {3, 0, -49};
        ++writes;
    });
    Build(200, 400);
    ASSERT_NE(ItemOf("Gate"), nullptr);
    EXPECT_FLOAT_EQ(ItemOf("Gate")->x, 100 + 3 * 20);
    EXPECT_EQ(writes, 1);

    runtime.deferredTransforms.Remove(handle);
    Build(200, 400);
    EXPECT_EQ(writes, 1);
}

TEST_F(DrawListTest, ACameraWithoutTheComponentShowsThirtyUnitsAboveAndBelow) {
    scene.CreateObject("Main Camera").localPosition = {0, 0, -10};
    SpriteAt("Gate", {0, 0, 0});
    Build(540, 960);
    EXPECT_FLOAT_EQ(list.view.pixelsPerUnit, 960 / 60.0f);
}

TEST_F(DrawListTest, SpritesOffTheScreenAreLeftOut) {
    Camera(0, 0, 10);
    SpriteAt("Near", {0, 0, 0});
    // The window is 200 pixels wide at 20 pixels per unit, so it shows x from -5 to 5, and 100 is
    // far outside.
    SpriteAt("Far", {100, 0, 0});
    Build(200, 400);
    EXPECT_NE(ItemOf("Near"), nullptr);
    EXPECT_EQ(ItemOf("Far"), nullptr);
}

TEST_F(DrawListTest, WorldItemsSortBySortingOrderThenNearerZLaterThenSceneOrder) {
    Camera(0, 0, 10);
    // Top is created first but must come out last, so creation order alone cannot pass. Its order
    // of 5 beats the smaller z of the two near sprites; those tie on both order and z and keep the
    // order they were created in.
    SpriteAt("Top", {0, 0, -40}, 1, 1, 5);
    SpriteAt("Far", {0, 0, -40});
    SpriteAt("Near", {0, 0, -50});
    SpriteAt("Near Too", {0, 0, -50});
    Build(200, 400);
    ASSERT_EQ(list.worldCount, 4u);
    EXPECT_EQ(IndexOf("Far"), 0);
    EXPECT_EQ(IndexOf("Near"), 1);
    EXPECT_EQ(IndexOf("Near Too"), 2);
    EXPECT_EQ(IndexOf("Top"), 3);
}

TEST_F(DrawListTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    Camera(0, 0, 10);
    SceneObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    SpriteAt("Child Of Hidden", {0, 0, 0}, 1, 1, 0, &hidden);
    SpriteAt("Shown", {0, 0, 0});
    SpriteAt("Disabled", {0, 0, 0}).Get<SpriteRenderer>()->enabled = false;
    SceneObject& gui = Canvas();
    SceneObject& panel = UiBox("Panel", gui, {0, 0, 0}, 100, 100);
    panel.Add<Image>();
    panel.SetActive(false);
    Build(200, 400);
    EXPECT_EQ(ItemOf("Child Of Hidden"), nullptr);
    EXPECT_EQ(ItemOf("Disabled"), nullptr);
    EXPECT_EQ(ItemOf("Panel"), nullptr);
    EXPECT_NE(ItemOf("Shown"), nullptr);
    // Not being drawn is not enough for the panel: it must leave no region either, or an invisible
    // panel could still catch taps.
    EXPECT_TRUE(list.uiRegions.empty());
}

// The scale is the smaller of width / 1080 and height / 1920, so the whole canvas stays visible.
// For 1080x960 that is min(1, 0.5) = 0.5, and the element's centre goes to 540 + 490 * 0.5 = 785
// across and 480 + 860 * 0.5 = 910 down, since canvas y points up and window y down.
struct LetterboxCase {
    int width, height;
    float scale, elementX, elementY;  // element at canvas (490, -860), 100 x 200
};

class CanvasLetterbox : public DrawListTest, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(CanvasLetterbox, TheCanvasFitsTheWindowWholeAndCentred) {
    const LetterboxCase& c = GetParam();
    SceneObject& gui = Canvas();
    SceneObject& hud = UiBox("HUD", gui, {0, 0, 0}, 1080, 1920);
    UiBox("Corner", hud, {490, -860, 0}, 100, 200).Add<Image>();
    Build(c.width, c.height);
    const DrawItem* corner = ItemOf("Corner");
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->ui);
    EXPECT_FLOAT_EQ(list.view.canvasScale, c.scale);
    EXPECT_FLOAT_EQ(corner->x, c.elementX);
    EXPECT_FLOAT_EQ(corner->y, c.elementY);
    EXPECT_FLOAT_EQ(corner->w, 100 * c.scale);
    EXPECT_FLOAT_EQ(corner->h, 200 * c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasLetterbox,
    ::testing::Values(
        // The reference size itself: the bottom right corner element sits in the corner.
        LetterboxCase{1080, 1920, 1, 1030, 1820},
        // Half size, same shape.
        LetterboxCase{540, 960, 0.5f, 515, 910},
        // A landscape window: height decides, bars left and right (canvas 540 wide from 270).
        LetterboxCase{1080, 960, 0.5f, 540 + 245, 480 + 430},
        // A very tall window: width decides, bars above and below.
        LetterboxCase{540, 1920, 0.5f, 270 + 245, 960 + 430}),
    [](const auto& info) {
        // The size alone names the case, and gtest wants names within a suite to be unique, so a
        // second case for the same window needs something added here.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(DrawListTest, ChildrenOfAScaledUiParentAreScaledAndPlacedWithIt) {
    SceneObject& gui = Canvas();
    // The panel's own offset of 100 is not scaled, but everything inside it is doubled: the
    // label's (50, 10) becomes (100, 20), its width 200 becomes 400 and its font size 40 becomes
    // 80. The window has the reference size, so canvas units equal pixels.
    SceneObject& panel = UiBox("Panel", gui, {100, 0, 0}, 400, 400);
    panel.localScale = {2, 2, 1};
    SceneObject& label = UiBox("Label", panel, {50, 10, 0}, 200, 50);
    auto& text = label.Add<TextLabel>();
    text.text = "12.3ᵗʰ";
    text.fontSize = 40;
    Build(1080, 1920);
    const DrawItem* item = ItemOf("Label");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, DrawItem::Kind::Text);
    EXPECT_FLOAT_EQ(item->x, 540 + 100 + 100);
    EXPECT_FLOAT_EQ(item->y, 960 - 20);
    EXPECT_FLOAT_EQ(item->w, 400);
    EXPECT_FLOAT_EQ(item->fontPixels, 80);
    EXPECT_EQ(*item->text, "12.3ᵗʰ");
}

TEST_F(DrawListTest, UiIsDrawnAfterTheWorldParentsBeforeChildren) {
    Camera(0, 0, 10);
    SceneObject& gui = Canvas();
    SceneObject& panel = UiBox("Panel", gui, {0, 0, 0}, 100, 100);
    panel.Add<Image>();
    UiBox("Icon", panel, {0, 0, 0}, 50, 50).Add<Image>();
    SpriteAt("Gate", {0, 0, -49}, 1, 1, 100);  // after the canvas in the scene, high order
    Build(1080, 1920);
    EXPECT_EQ(IndexOf("Gate"), 0);
    EXPECT_EQ(IndexOf("Panel"), 1);
    EXPECT_EQ(IndexOf("Icon"), 2);
    // worldCount is the border within the list: items before it belong to the world, the rest to
    // the UI. Sorting orders are not compared across it, so the gate's 100 does not lift it over
    // the panel.
    EXPECT_EQ(list.worldCount, 1u);
}

TEST_F(DrawListTest, AnImageWithoutASpriteIsAPlainTintedBox) {
    SceneObject& gui = Canvas();
    auto& image = UiBox("Shade", gui, {0, 0, 0}, 1080, 1920).Add<Image>();
    image.color = {0, 0, 0, 128};
    image.fillAmount = 0.25f;
    Build(1080, 1920);
    const DrawItem* shade = ItemOf("Shade");
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->kind, DrawItem::Kind::Rect);
    EXPECT_EQ(shade->tint, (Color32{0, 0, 0, 128}));
    EXPECT_FLOAT_EQ(shade->fill, 0.25f);
}

// At 96 pixels per unit the fabricator's collider covers x 348 to 732 around the window's centre,
// the button x 490 to 590 on top of it, and the panel y 210 to 510. The tap points below are
// chosen from these ranges. SetUp builds the list, so a test that adds objects has to build again
// before it taps.
class HitTest : public DrawListTest {
protected:
    SceneObject* fabricator = nullptr;
    SceneObject* button = nullptr;
    SceneObject* panel = nullptr;

    void SetUp() override {
        Camera(0, 0, 10);  // 1080 x 1920 window: 96 px per unit
        fabricator = &SpriteAt("Fabricator", {0, 0, -49}, 4, 4);
        auto& collider = fabricator->Add<Collider>();
        collider.width = collider.height = 4;
        SceneObject& gui = Canvas();
        button = &UiBox("Button", gui, {0, 0, 0}, 100, 100);
        button->Add<Image>();
        button->Add<Button>();
        UiBox("Icon", *button, {0, 0, 0}, 60, 60).Add<Image>();
        panel = &UiBox("Panel", gui, {0, 600, 0}, 1080, 300);
        panel->Add<Image>();
        Build(1080, 1920);
    }
};

TEST_F(HitTest, TheUiIsHitBeforeTheWorldBeneathIt) {
    HitResult hit = list.HitTest(540, 960);
    EXPECT_TRUE(hit.ui);
    EXPECT_EQ(hit.target, button);
}

TEST_F(HitTest, AnImageInsideAButtonSendsTheTapToTheButton) {
    // The point is 20 pixels off the centre both ways, within the icon's 30 and the button's 50.
    // The icon has no Button of its own, so the hit passes to the parent that has one.
    HitResult hit = list.HitTest(540 + 20, 960 - 20);  // over the icon, which is on top
    EXPECT_EQ(hit.target, button);
}

TEST_F(HitTest, BesideTheUiTheWorldColliderIsHit) {
    HitResult hit = list.HitTest(540 + 150, 960);  // 1.5 units right: inside the 4-unit box
    EXPECT_FALSE(hit.ui);
    EXPECT_EQ(hit.target, fabricator);
    // 300 pixels are about 3.1 units, beyond the collider's half width of 2.
    EXPECT_EQ(list.HitTest(540 + 300, 960).target, nullptr);  // past its edge
}

TEST_F(HitTest, APanelWithoutAButtonSwallowsTheTap) {
    // The panel's centre is 600 canvas units up; a world object there would not be hit.
    HitResult hit = list.HitTest(540, 960 - 600);
    EXPECT_TRUE(hit.ui);
    // A UI hit without a target is how a swallowed tap differs from one that met nothing: the ui
    // flag has to be read along with the target.
    EXPECT_EQ(hit.target, nullptr);
}

TEST_F(HitTest, TheWorldColliderDrawnOnTopWins) {
    // The bat is drawn over the fabricator by its sorting order, though its z is farther.
    SceneObject& bat = SpriteAt("Bat", {0.5f, 0, -5}, 2, 2, 20);
    auto& c = bat.Add<Collider>();
    c.width = c.height = 2;
    // The marker has a collider but no sprite, so hits go by colliders and not by what is drawn.
    // It ends up at z -49.1 against the fabricator's -49 and covers x 396 to 492, where the bat's
    // box, x 492 to 684, only begins.
    SceneObject& marker = scene.CreateObject("Marker", fabricator);
    marker.localPosition = {-1, 0, -0.1f};
    auto& m = marker.Add<Collider>();
    m.width = m.height = 1;
    DrawListBuilder().Build(scene, 1080, 1920, list);
    EXPECT_EQ(list.HitTest(540 + 150, 960).target, fabricator);  // outside the bat's box
    EXPECT_EQ(list.HitTest(540 + 120, 960).target, &bat);        // over both: the bat is on top
    EXPECT_EQ(list.HitTest(540 - 96, 960).target, &marker);      // same order: nearer z wins
}

TEST_F(DrawListTest, TheWaterRippleDrawsRingsFromItsMaterialOverTheWater) {
    Camera(0, 0, 10);  // 96 pixels per unit at 1080 x 1920
    SceneObject& water = SpriteAt("Water", {0, -2, 0}, 12, 4);
    Material& m = water.Add<Material>();
    m.SetVector("_EffectPosition", {1, -2, 0, 0});
    m.SetFloat("_EffectRadius", 1.5f);
    // Copies the rings out of the list, so those of the strong ripple can still be compared after
    // the next build has refilled it.
    auto rings = [&] {
        std::vector<DrawItem> r;
        for (const DrawItem& i : list.items)
            if (i.kind == DrawItem::Kind::Ring) r.push_back(i);
        return r;
    };

    // The same scene is built three times with only the amplitude changed, so the material is read
    // anew at each build and not just when the scene wakes.
    m.SetFloat("_EffectAmplitude", 0);
    Build(1080, 1920);
    EXPECT_TRUE(rings().empty()) << "a calm surface has no ripple";

    m.SetFloat("_EffectAmplitude", 2);
    Build(1080, 1920);
    auto strong = rings();
    ASSERT_EQ(strong.size(), static_cast<size_t>(DrawListBuilder::kRippleRings));
    EXPECT_EQ(list.items[0].object, &water) << "the rings lie over the water";
    EXPECT_NEAR(strong[0].x, 540 + 96, 0.01f);
    EXPECT_NEAR(strong[0].y, 960 + 2 * 96, 0.01f);
    EXPECT_NEAR(strong[0].w, 2 * 1.5f * 96, 0.01f);  // the radius is in world units
    EXPECT_GT(strong[0].line, 0);
    // The rings come outermost first, each narrower than the one before; the first one's width is
    // the full diameter, 2 * 1.5 units or 288 pixels.
    for (size_t i = 1; i < strong.size(); ++i) EXPECT_LT(strong[i].w, strong[i - 1].w);

    m.SetFloat("_EffectAmplitude", 0.3f);
    Build(1080, 1920);
    auto faint = rings();
    ASSERT_EQ(faint.size(), strong.size());
    EXPECT_LT(faint[0].tint.a, strong[0].tint.a) << "the ripple fades with its amplitude";
}

// The camera looks at the origin and the walker stands there, so its feet are at pixel (540, 960).
// Expected places are measured from that point, with 1.4 * 96 = 134.4 pixels to a unit of the rig.
class RigTest : public DrawListTest {
protected:
    std::optional<RigLayout> rig;
    CharacterRig* model = nullptr;
    SceneObject* walker = nullptr;

    void SetUp() override {
        std::string error;
        rig = RigLayout::Load(RigFile(), error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without a
        // loaded rig.
        ASSERT_TRUE(rig) << error;
        Camera(0, 0, 10);
        walker = &scene.CreateObject("Walker");
        walker->localPosition = {0, 0, -49.9f};
        walker->localScale = {1.4f, 1.4f, 1.4f};
        model = &walker->Add<CharacterRig>();
        walker->Add<Animator>();
        // Each sprite is named after its index, so a test can ask for Body/8 and get the part at
        // index 8 of the rig file.
        for (int i = 0; i < 12; ++i) model->body.push_back(Sprite{"Body/" + std::to_string(i)});
        model->head = Sprite{"Head"};
        model->expressions[0].eyes = Sprite{"Eyes"};
        model->expressions[0].mouth = Sprite{"Mouth"};
        for (int i = 0; i < 7; ++i) model->armour[i] = Sprite{"Armour/" + std::to_string(i)};
        model->helmet = Sprite{"Helmet"};
        model->primaryMeleeWeapon = Sprite{"Weapon"};
        model->SetBodyColor({100, 200, 100, 255});
        // Comes after the slots are filled: a composed picture shows them as they were at the last
        // Rebuild, so a sprite set later would be missing from it.
        model->Rebuild();
    }
    // One character yields many items, so they are looked up by sprite name. This finds the first
    // match only and suits scenes with a single character in them.
    const DrawItem* Slot(const std::string& sprite) const {
        for (const DrawItem& i : list.items)
            if (i.sprite && *i.sprite == sprite) return &i;
        return nullptr;
    }
    int SlotIndex(const std::string& sprite) const {
        for (size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i].sprite && *list.items[i].sprite == sprite) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(RigTest, ACharacterExpandsIntoOneSpritePerFilledSlot) {
    Build(1080, 1920, DrawListBuilder(rig));
    // 12 body parts, head, eyes, mouth, 7 armour pieces, helmet, weapon; empty slots none.
    EXPECT_EQ(list.items.size(), 12u + 3 + 7 + 2);
    EXPECT_EQ(list.characters, 1u);
    EXPECT_EQ(Slot("Body/0")->tint, (Color32{100, 200, 100, 255}));
    // Rig order: the back arm behind the torso, the weapon hand in front of the torso.
    EXPECT_LT(SlotIndex("Body/2"), SlotIndex("Body/0"));
    EXPECT_GT(SlotIndex("Body/7"), SlotIndex("Body/0"));
    // The torso sits 1.28 units above the feet at scale 1.
    EXPECT_NEAR(Slot("Body/0")->y, 960 - 1.28f * 1.4f * 96, 0.01f);
    // 0.64 * 1.4 * 96 gives about 86 pixels, and the torso's centre lies about 172 pixels above
    // the feet.
    EXPECT_NEAR(Slot("Body/0")->w, 0.64f * 1.4f * 96, 0.01f);
}

TEST_F(RigTest, ADrawScaleGrowsTheCharacterAboutItsFeetAndLeavesItsObjectAlone) {
    // The draw scale multiplies the object's own, 1.4 * 2 = 2.8, with the feet as the fixed point:
    // the torso rises to about 344 pixels above them while the transform keeps its values.
    model->drawScale = 2;
    Build(1080, 1920, DrawListBuilder(rig));
    EXPECT_NEAR(Slot("Body/0")->y, 960 - 1.28f * 2.8f * 96, 0.01f);
    EXPECT_NEAR(Slot("Body/0")->w, 0.64f * 2.8f * 96, 0.01f);
    EXPECT_EQ(walker->localScale, (Vec3{1.4f, 1.4f, 1.4f}));
    EXPECT_EQ(walker->localPosition, (Vec3{0, 0, -49.9f}));
}

TEST_F(RigTest, AMirroredCharacterHoldsItsWeaponOnTheOtherSide) {
    Build(1080, 1920, DrawListBuilder(rig));
    float facingRight = Slot("Weapon")->x;
    EXPECT_GT(facingRight, 540);
    EXPECT_FALSE(Slot("Weapon")->flipX);

    // Half a turn about the y axis is how a character faces left. Positions are mirrored about its
    // own x, here 540, and the sprites have to be flipped as well, or the weapon would change
    // sides but still point the old way.
    walker->localRotation = Rotation::Euler(0, 180, 0);
    DrawListBuilder(rig).Build(scene, 1080, 1920, list);
    EXPECT_NEAR(Slot("Weapon")->x, 540 - (facingRight - 540), 0.01f);
    EXPECT_TRUE(Slot("Weapon")->flipX);
}

TEST_F(RigTest, LegsSwingOnlyWhileTheAnimatorWalks) {
    // The clock stays at this moment for all three builds, so a change of angle can only come from
    // the animator. The last build still has Walk set and stands because the animator is disabled.
    runtime.clock.Advance(0.7 * 0.3);
    Build(1080, 1920, DrawListBuilder(rig));
    EXPECT_EQ(Slot("Body/8")->angle, 0);  // thigh back

    Animator& a = *walker->Get<Animator>();
    a.SetBool("Walk", true);
    DrawListBuilder(rig).Build(scene, 1080, 1920, list);
    EXPECT_NE(Slot("Body/8")->angle, 0);
    // A shin turns with its thigh: its angle holds the thigh's plus its own swing.
    EXPECT_NE(Slot("Body/9")->angle, Slot("Body/8")->angle);

    a.enabled = false;  // standing
    DrawListBuilder(rig).Build(scene, 1080, 1920, list);
    EXPECT_EQ(Slot("Body/8")->angle, 0);
}

TEST_F(RigTest, AComposedCharacterIsOnePictureOfTheSlotsItWouldOtherwiseDraw) {
    walker->localRotation = Rotation::Euler(0, 180, 0);
    Build(1080, 1920, DrawListBuilder(rig));
    // The separate slots are copied first as the reference, because the composing build below
    // replaces the list's items.
    std::vector<DrawItem> slots = list.items;

    DrawListBuilder composing(rig);
    composing.SetComposeCharacters(true);
    composing.Build(scene, 1080, 1920, list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.pictures, 1u);
    const DrawItem& item = list.items[0];
    ASSERT_EQ(item.kind, DrawItem::Kind::Picture);
    const CharacterPicture& picture = *item.picture;
    EXPECT_EQ(item.w, picture.width);
    EXPECT_EQ(item.h, picture.height);
    ASSERT_EQ(picture.parts.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        const DrawItem& part = picture.parts[i];
        SCOPED_TRACE(*slots[i].sprite);
        EXPECT_EQ(*part.sprite, *slots[i].sprite);
        EXPECT_EQ(part.tint, slots[i].tint);
        EXPECT_EQ(part.flipX, slots[i].flipX);
        // The picture's scale is rounded to steps of 1.1 %, about the feet (540, 960);
        // the parts lie inside it.
        EXPECT_NEAR(item.x - picture.width / 2.0f + part.x, slots[i].x,
                    0.5f + 0.006f * std::fabs(slots[i].x - 540));
        // Parts are placed from the picture's top left corner while the item gives its centre,
        // hence the half size taken off. Rounding to 1.1 % steps is off by about 0.55 % at most,
        // so a part 172 pixels from the feet may differ by 0.5 + 1.03 pixels.
        EXPECT_NEAR(item.y - picture.height / 2.0f + part.y, slots[i].y,
                    0.5f + 0.006f * std::fabs(slots[i].y - 960));
        EXPECT_NEAR(part.w, slots[i].w, slots[i].w * 0.01f);
        EXPECT_GE(part.x - part.w / 2, 0);
        EXPECT_LE(part.x + part.w / 2, picture.width);
        EXPECT_GE(part.y - part.h / 2, 0);
        EXPECT_LE(part.y + part.h / 2, picture.height);
    }
}

TEST_F(RigTest, CharactersThatLookAlikeShareAPictureAndAWalkHasAFewPoses) {
    SceneObject& twin = scene.Instantiate(*walker, nullptr);
    twin.localPosition = {3, 0, -49.9f};
    SceneObject& other = scene.Instantiate(*walker, nullptr);
    other.localPosition = {-3, 0, -49.9f};
    // The colour is the only difference in look between this clone and the walker, and it must be
    // enough to give it another key.
    other.Get<CharacterRig>()->SetBodyColor({10, 20, 30, 255});
    DrawListBuilder composing(rig);
    composing.SetComposeCharacters(true);
    scene.Awake();
    composing.Build(scene, 1080, 1920, list);  // the pictures live as long as their builder
    ASSERT_EQ(list.items.size(), 3u);
    auto pictureOf = [&](const SceneObject& o) {
        for (const DrawItem& i : list.items)
            if (i.object == &o) return i.picture;
        return static_cast<const CharacterPicture*>(nullptr);
    };
    EXPECT_EQ(pictureOf(*walker), pictureOf(twin));
    EXPECT_NE(pictureOf(*walker)->key, pictureOf(other)->key);

    walker->Get<Animator>()->SetBool("Walk", true);
    // Keys are collected, not pointers. The 120 frames cover two seconds of walking, yet yield
    // just kWalkPoses different keys: the walk is cut into fixed poses, which bounds the pictures
    // needed for one look.
    std::set<std::uint64_t> poses;
    for (int frame = 0; frame < 120; ++frame) {
        runtime.clock.Advance(1.0 / 60);
        composing.Build(scene, 1080, 1920, list);
        poses.insert(pictureOf(*walker)->key);
    }
    EXPECT_EQ(poses.size(), static_cast<size_t>(DrawListBuilder::kWalkPoses));
}

TEST_F(RigTest, AComposedKeyChangesOnlyWhenTheRigIsRebuiltOrItsPoseChanges) {
    DrawListBuilder composing(rig);
    composing.SetComposeCharacters(true);
    auto picture = [&] {
        composing.Build(scene, 1080, 1920, list);
        return list.items.empty() ? nullptr : list.items[0].picture;
    };
    const CharacterPicture* first = picture();
    ASSERT_NE(first, nullptr);
    // Key and part count are copied out because the picture itself may be gone by the end of the
    // test, when the pointer to it must not be used.
    std::uint64_t key = first->key;
    size_t parts = first->parts.size();
    EXPECT_EQ(picture(), first);  // the same look and pose: the same picture
    // A slot changed without a rebuild keeps the picture of the last rebuild.
    model->head = Sprite{"Other Head"};
    EXPECT_EQ(picture()->key, key);
    model->Rebuild();
    std::uint64_t rebuilt = picture()->key;
    EXPECT_NE(rebuilt, key);
    // Unseen long enough, its picture is dropped; seen again, it gets one made anew.
    walker->SetActive(false);
    // The hidden walker asks for no picture in these builds. The key still comes back the same
    // afterwards, so it depends on look and pose and not on when the picture was made.
    for (int i = 0; i < 200; ++i) composing.Build(scene, 1080, 1920, list);
    walker->SetActive(true);
    const CharacterPicture* again = picture();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->key, rebuilt);
    EXPECT_EQ(again->parts.size(), parts);
}

TEST(RigLayout, TheRigFileHasEveryBodyPartArmourPieceAndTheWalk) {
    std::string error;
    auto rig = RigLayout::Load(RigFile(), error);
    ASSERT_TRUE(rig) << error;
    int body = 0, armour = 0;
    for (const auto& e : rig->entries) {
        body += e.slot == RigLayout::Slot::Body;
        armour += e.slot == RigLayout::Slot::Armour;
        EXPECT_GE(e.part, 0) << "slot z " << e.z << " follows no body part";
    }
    EXPECT_EQ(body, 12);
    // The file has more armour entries than the seven sprites the fixture sets; entries without a
    // sprite add no item to a drawn character.
    EXPECT_EQ(armour, 12);
    // Turning with the parent is what makes the shin's angle include the thigh's in the walking
    // test above.
    EXPECT_EQ(rig->parts[9].parent, 8);  // shin back turns with thigh back
    EXPECT_GT(rig->parts[8].swingAmplitude, 0);
    EXPECT_GT(rig->walkPeriod, 0);
}

TEST(RigLayout, AMissingFileIsReported) {
    std::string error;
    // Failure comes back as an empty optional, with the path named in the error text so the
    // message can be acted on.
    EXPECT_FALSE(RigLayout::Load("/nonexistent/rig.json", error));
    EXPECT_NE(error.find("/nonexistent/rig.json"), std::string::npos);
}

// Presses, releases and movement amounts count for one frame and would act twice if they stayed; a
// held pointer or key would seem let go if it were cleared. The pinch shows both sides: its delta
// goes, its distance stays.
TEST(InputService, EndFrameClearsWhatLastsOneFrameAndKeepsWhatIsHeld) {
    Input in;
    in.pointerDown = in.pressed = in.released = in.back = in.left = in.pinching = true;
    in.dragX = 3;
    in.wheel = 1;
    in.pinchDelta = 5;
    in.pinchDistance = 100;
    in.EndFrame();
    EXPECT_TRUE(in.pointerDown && in.left && in.pinching);
    EXPECT_FALSE(in.pressed || in.released || in.back);
    EXPECT_EQ(in.dragX, 0);
    EXPECT_EQ(in.wheel, 0);
    EXPECT_EQ(in.pinchDelta, 0);
    EXPECT_EQ(in.pinchDistance, 100);
}

class MainSceneDrawList : public MainSceneFixture {};

TEST_F(MainSceneDrawList, TheMainSceneDrawsItsHudAndFabricatorsAndTheButtonsAreTappable) {
    // Must be set before the frame runs, or the prompt could come up and take the tap meant for
    // the shop button.
    Get<Undead_Creation_Sc>("Main").rated = true;  // no rating prompt over the HUD
    Frame();
    std::string error;
    DrawListBuilder builder(
        RigLayout::Load(runtime().resources.AssetFile("rig/undead.json"), error));
    DrawList list;
    builder.Build(scene(), 540, 960, list);
    EXPECT_GT(list.worldCount, 0u);
    EXPECT_GT(list.items.size(), list.worldCount);
    bool incomeText = false;
    for (const DrawItem& i : list.items)
        incomeText = incomeText || (i.object && i.object->name == "Income Text" && i.ui);
    EXPECT_TRUE(incomeText);
    EXPECT_FALSE(list.audioSources.empty());

    // The shop button's centre, from its canvas place (0, -840) at half scale.
    SceneObject& shop = At("GUI/HUD/Shop Button");
    // The window is half the reference size, so the button's centre is at (270, 900): 420 pixels
    // below the middle.
    HitResult hit = list.HitTest(270, 480 + 840 * 0.5f);
    EXPECT_EQ(hit.target, &shop);
}

}  // namespace
