/*
 * Checks what ends up in the draw list for motion blending, particle bursts, rising texts, button
 * states, pulses and pop-ups, and how a queue decides which pop-up is open. The drawing tests set
 * up a scene, advance the runtime's clock by hand and build again, then look up items by object
 * and kind and compare places, sizes and tints. One list is refilled by each build, so items are
 * looked up afresh afterwards or copied beforehand. The queue tests draw nothing: they switch
 * objects on and off, run scene frames and ask the queue what it shows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Effects.h"
#include "platform/engine/FontMetrics.h"
#include "platform/engine/Modal.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace {

// A camera at the origin showing 10 units above and below: 96 px per unit at 1080x1920.
class EffectsTest : public ::testing::Test {
protected:
    // Declared before the scene, which is constructed from it: members are made in this order and
    // destroyed in reverse.
    Runtime runtime;
    Scene scene{runtime, "Effects"};
    DrawListBuilder builder;
    DrawList list;

    void SetUp() override {
        SceneObject& cam = scene.CreateObject("Main Camera");
        cam.localPosition = {0, 0, -10};
        cam.Add<Camera>().orthographicSize = 10;
    }
    // Wakes the scene on the first call only, so a test can add its objects first and then build
    // as often as it likes.
    void Build() {
        if (!scene.Awoken()) scene.Awake();
        builder.Build(scene, 1080, 1920, list);
    }
    SceneObject& Mover(Vec3 at, float interval = 0.03f) {
        SceneObject& o = scene.CreateObject("Mover");
        o.localPosition = at;
        auto& sr = o.Add<SpriteRenderer>();
        sr.sprite = Sprite{"Scene/Gate/0"};
        o.Add<MotionBlend>().interval = interval;
        return o;
    }
    // Gives the first match in list order, or null when the object draws nothing of that kind. The
    // pointer leads into the list's own storage, so it must not be used after the next Build.
    const DrawItem* ItemOf(const SceneObject& o, DrawItem::Kind kind) const {
        for (const DrawItem& i : list.items)
            if (i.object == &o && i.kind == kind) return &i;
        return nullptr;
    }
    std::vector<const DrawItem*> ItemsOf(const SceneObject& o, DrawItem::Kind kind) const {
        std::vector<const DrawItem*> found;
        for (const DrawItem& i : list.items)
            if (i.object == &o && i.kind == kind) found.push_back(&i);
        return found;
    }
};

// The first Build lets the blend see the starting place. After the move the object is drawn 0.03 s
// behind its ticks, sliding from the old place to the new one.
TEST_F(EffectsTest, AnObjectOnATickIsDrawnBetweenItsLastTwoTicksAndKeepsItsOwnPlace) {
    SceneObject& o = Mover({0, 0, 0});
    Build();
    runtime.clock.Advance(0.03);
    o.localPosition = {1, 0, 0};  // a tick: one unit, 96 px
    Build();
    EXPECT_FLOAT_EQ(ItemOf(o, DrawItem::Kind::Sprite)->x, 540);  // still where the tick began
    // Half of the 0.03 s interval has passed since the tick, so half of the 96 px is covered.
    runtime.clock.Advance(0.015);
    Build();
    EXPECT_NEAR(ItemOf(o, DrawItem::Kind::Sprite)->x, 540 + 48, 0.01f);
    runtime.clock.Advance(0.015);
    Build();
    EXPECT_NEAR(ItemOf(o, DrawItem::Kind::Sprite)->x, 540 + 96, 0.01f);
    // By now 0.13 s have passed since the tick, over four intervals. Carrying the motion on at the
    // same speed would draw it more than 400 px out instead of 96.
    runtime.clock.Advance(0.1);  // no tick for a while: it rests at the last one
    Build();
    EXPECT_NEAR(ItemOf(o, DrawItem::Kind::Sprite)->x, 540 + 96, 0.01f);
    EXPECT_EQ(o.localPosition, (Vec3{1, 0, 0}));  // drawing never moves the object
}

// The mover's set interval is 0.03 s but its ticks come 0.0333 s apart, so this shows that the
// blend goes by the spacing it sees.
TEST_F(EffectsTest, BlendingFollowsTheTicksAsTheyComeAndAJumpIsNotBlended) {
    SceneObject& o = Mover({0, 0, 0});
    Build();
    // Ticks every other frame of a 60 Hz display, a bit over 0.03 s apart.
    for (int tick = 1; tick <= 3; ++tick) {
        // A frame without a tick, then one with: the object moves one unit on each second build.
        runtime.clock.Advance(1.0 / 60);
        Build();
        runtime.clock.Advance(1.0 / 60);
        o.localPosition = {static_cast<float>(tick), 0, 0};
        Build();
    }
    // One frame after the tick to 3 is half of the measured 2/60 s, which gives 2.5 units, or x =
    // 780. Going by the set 0.03 s would give about 2.56 units and x = 785, outside the tolerance
    // of 0.5 px.
    runtime.clock.Advance(1.0 / 60);
    Build();
    // Halfway between the ticks at 2 and 3, as the ticks come every 2/60 s.
    EXPECT_NEAR(ItemOf(o, DrawItem::Kind::Sprite)->x, 540 + 2.5f * 96, 0.5f);

    // No time passes before this build. A one-unit tick would still be drawn where it began, but
    // eight units back, from 3 to -5, must show at once, at x = 60.
    o.localPosition = {-5, 0, 0};  // set back: drawn there at once
    Build();
    EXPECT_NEAR(ItemOf(o, DrawItem::Kind::Sprite)->x, 540 - 5 * 96, 0.01f);
}

TEST_F(EffectsTest, TheCameraIsBlendedAndWhatItCarriesStaysPutOnTheScreen) {
    SceneObject& cam = *scene.Find("Main Camera");
    cam.Add<MotionBlend>().interval = 0.033f;
    // A child of the camera with no blend of its own, so it has to be drawn with its parent's
    // blended place. Drawn at its real place, one unit up, while the view is only half a unit up,
    // it would sit 48 px too high.
    SceneObject& carried = scene.CreateObject("Carried", &cam);
    carried.Add<SpriteRenderer>().sprite = Sprite{"Scene/Bat/0"};
    carried.Add<Collider>();
    // It has a blend but never moves, so its shift on the screen comes from the camera alone.
    SceneObject& still = Mover({0, 0, 0});
    Build();
    runtime.clock.Advance(0.033);
    cam.localPosition = {0, 1, -10};
    Build();
    // Half of the camera's 0.033 s interval: the view is at 0.5 of the one unit climbed, and what
    // stands still in the world slides 48 px down the screen.
    runtime.clock.Advance(0.0165);
    Build();
    EXPECT_NEAR(list.view.cameraY, 0.5f, 1e-4f);
    EXPECT_NEAR(ItemOf(still, DrawItem::Kind::Sprite)->y, 960 + 48, 0.01f);
    EXPECT_NEAR(ItemOf(carried, DrawItem::Kind::Sprite)->y, 960, 0.01f);
    // Only the carried object has a collider, so the list holds a single region to compare.
    ASSERT_EQ(list.worldRegions.size(), 1u);
    EXPECT_NEAR(list.worldRegions[0].y, 960, 0.01f);  // taps land where it is drawn
    EXPECT_EQ(cam.localPosition, (Vec3{0, 1, -10}));
}

TEST_F(EffectsTest, ABurstFlingsItsParticlesUpAndOutThenIsGone) {
    SceneObject& o = scene.CreateObject("Burst");
    auto& burst = o.Add<ParticleEffect>();
    burst.sprite = Sprite{"Scene/Brains/0"};
    burst.count = 10;
    burst.lifetime = 1;
    // Straight up with a fan around it. Whether the 60 is the whole fan or the reach to each side,
    // no particle starts out downwards, which the check on y below relies on.
    burst.direction = 90;
    burst.spread = 60;
    Build();
    EXPECT_TRUE(ItemsOf(o, DrawItem::Kind::Sprite).empty());  // nothing before a play

    // The burst's age is counted from here. The first play is at 0 s and the second at 0.2 s, and
    // each lives for 1 s.
    burst.Play();
    runtime.clock.Advance(0.2);
    Build();
    auto particles = ItemsOf(o, DrawItem::Kind::Sprite);
    ASSERT_EQ(particles.size(), 10u);
    for (const DrawItem* p : particles) {
        EXPECT_EQ(*p->sprite, "Scene/Brains/0");
        EXPECT_LT(p->y, 960);  // above the origin, the screen's y runs down
        EXPECT_FALSE(p->ui);
    }
    // A second burst while the first is in the air: both are drawn.
    burst.Play();
    runtime.clock.Advance(0.1);
    Build();
    EXPECT_EQ(ItemsOf(o, DrawItem::Kind::Sprite).size(), 20u);
    runtime.clock.Advance(0.75);  // the first is 1.05 s old
    Build();
    EXPECT_EQ(ItemsOf(o, DrawItem::Kind::Sprite).size(), 10u);
    // The second burst is now 1.05 s old as well, so both have run out and nothing is left to
    // draw.
    runtime.clock.Advance(0.2);
    Build();
    EXPECT_TRUE(ItemsOf(o, DrawItem::Kind::Sprite).empty());
}

TEST_F(EffectsTest, ARisingTextClimbsFadesAndStaysInsideTheWindow) {
    SceneObject& o = scene.CreateObject("Amount");
    o.localPosition = {5.5f, 0, 0};  // 12 px from the right edge
    auto& texts = o.Add<FloatingText>();
    texts.lifetime = 1;
    texts.rise = 4;
    texts.fontSize = 1;
    Build();
    // At 5.5 units the anchor is at 540 + 528 = 1068 px. A text centred there would run past the
    // right edge, so it has to be moved left.
    texts.Show("+12K");
    runtime.clock.Advance(0.1);
    Build();
    const DrawItem* early = ItemOf(o, DrawItem::Kind::Text);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(*early->text, "+12K");
    // Kept as plain values, because the next Build refills the list that early points into.
    float y1 = early->y;
    unsigned char a1 = early->tint.a;
    // The text is centred on x, so its right end is x plus half its width; the measured width is
    // per font pixel and is scaled by the size drawn. It must end 8 px short of the window's 1080,
    // with half a pixel allowed for rounding.
    EXPECT_LE(early->x + 0.5f * font_metrics::Measure("+12K").width * early->fontPixels,
              1080 - 8 + 0.5f);
    runtime.clock.Advance(0.7);
    Build();
    const DrawItem* late = ItemOf(o, DrawItem::Kind::Text);
    ASSERT_NE(late, nullptr);
    EXPECT_LT(late->y, y1);
    EXPECT_LT(late->tint.a, a1);
    // The text is 1.1 s old, past its lifetime of 1 s.
    runtime.clock.Advance(0.3);
    Build();
    EXPECT_EQ(ItemOf(o, DrawItem::Kind::Text), nullptr);
}

// A cash-in at either edge of the game's area, in a window of its shape and in one wide
// enough to show the game between bars: its whole amount lies inside the area, 8 px in.
TEST_F(EffectsTest, ARisingTextLiesWholeInsideTheGamesAreaAtEitherEdge) {
    SceneObject& gui = scene.CreateObject("GUI");
    auto& canvas = gui.Add<Canvas>();
    // 1080 by 1920 has an aspect of about 0.56, under this limit, while 1280 by 720 has about
    // 1.78, over it. That is why the bounds below are read from the view's area and not from the
    // window.
    canvas.maxAspect = 0.75f;
    SceneObject& o = scene.CreateObject("Amount");
    auto& texts = o.Add<FloatingText>();
    texts.lifetime = 1;
    texts.fontSize = 1.5f;
    const struct {
        int w, h;
        float x;  // world units; the area is 10 units tall either side of the camera
    } cases[] = {{1080, 1920, 5.6f}, {1080, 1920, -5.6f}, {1280, 720, 3.7f}, {1280, 720, -3.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                     std::to_string(c.x));
        o.localPosition = {c.x, 0, 0};
        // Build is not used here, since it fixes the window at 1080 by 1920. The cases share one
        // scene, which may wake only once.
        if (!scene.Awoken()) scene.Awake();
        texts.Show("+999.99aa");
        runtime.clock.Advance(0.1);
        builder.Build(scene, c.w, c.h, list);
        const DrawItem* t = ItemOf(o, DrawItem::Kind::Text);
        ASSERT_NE(t, nullptr);
        float half = 0.5f * font_metrics::Measure(*t->text).width * t->fontPixels;
        EXPECT_GE(t->x - half, list.view.areaX + 8 - 0.5f);
        EXPECT_LE(t->x + half, list.view.areaX + list.view.areaW - 8 + 0.5f);
        // Takes this text to 1.1 s, past its lifetime, so that ItemOf cannot find it in place of
        // the next case's text.
        runtime.clock.Advance(1);
    }
}

// Adds a canvas to the camera scene. The base SetUp has to run first, as it makes the camera the
// scene is drawn through.
class UiEffectsTest : public EffectsTest {
protected:
    SceneObject* gui = nullptr;
    void SetUp() override {
        EffectsTest::SetUp();
        gui = &scene.CreateObject("GUI");
        gui->Add<Canvas>();
    }
    // Makes a 200 by 100 button whose picture is drawn as a Sprite item. The arg goes into its
    // click binding, which is where SelectByArgument finds the value to compare.
    SceneObject& ButtonAt(const std::string& name, SceneObject& parent, Vec3 at, int arg = 0) {
        SceneObject& o = scene.CreateObject(name, &parent);
        o.localPosition = at;
        auto& box = o.Add<RectBox>();
        box.width = 200;
        box.height = 100;
        o.Add<Image>().sprite = Sprite{"Scene/Button/Round/0"};
        o.Add<Button>().onClick.push_back(Binding{"", "", arg, "", nullptr});
        return o;
    }
};

TEST_F(UiEffectsTest, AHeldButtonSinksAndDarkensAndASelectedOneHasAHaloOrItsOwnArt) {
    SceneObject& button = ButtonAt("Buy", *gui, {0, 0, 0});
    Build();
    // Copied by value, as it is compared with items from several later builds.
    DrawItem plain = *ItemOf(button, DrawItem::Kind::Sprite);
    scene.Hold(&button);
    Build();
    DrawItem held = *ItemOf(button, DrawItem::Kind::Sprite);
    EXPECT_LT(held.w, plain.w);
    EXPECT_LT(held.tint.r, plain.tint.r);
    ASSERT_EQ(list.uiRegions.size(), 1u);
    EXPECT_FLOAT_EQ(list.uiRegions[0].w, plain.w);  // it takes taps where it stood
    // Let go before the next part, so that sinking and darkening do not mix with the look of a
    // selected button.
    scene.Hold(nullptr);

    button.Get<Button>()->selected = true;
    Build();
    auto halo = ItemsOf(button, DrawItem::Kind::Rect);
    ASSERT_EQ(halo.size(), 1u);
    const DrawItem* art = ItemOf(button, DrawItem::Kind::Sprite);
    // Both pointers lead into the same item vector, so the lower address is the item drawn
    // earlier.
    EXPECT_LT(halo[0], art);  // behind it
    EXPECT_GT(halo[0]->w, art->w);
    EXPECT_EQ(halo[0]->tint, DrawListBuilder::kSelectedHalo);
    EXPECT_EQ(art->tint, plain.tint);

    // With art of its own for the chosen state, that art is drawn instead, in its place.
    button.Get<Button>()->selectedSprite = Sprite{"Scene/Pick/200x100/0"};
    Build();
    EXPECT_TRUE(ItemsOf(button, DrawItem::Kind::Rect).empty());
    auto chosen = ItemsOf(button, DrawItem::Kind::Sprite);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(*chosen[0]->sprite, "Scene/Pick/200x100/0");
    EXPECT_FLOAT_EQ(chosen[0]->w, plain.w);
    EXPECT_EQ(chosen[0]->tint, plain.tint);
    button.Get<Button>()->selected = false;
    Build();
    EXPECT_EQ(*ItemOf(button, DrawItem::Kind::Sprite)->sprite, "Scene/Button/Round/0");
}

// Choosing 10 must leave the flags false, true, false, and choosing 100 after it must also clear
// the 10. The buttons are made in the order of values, so child k passes values[k].
TEST_F(UiEffectsTest, SelectingByArgumentMarksTheOneButtonThatPassesIt) {
    SceneObject& group = scene.CreateObject("Multipliers", gui);
    const int values[] = {1, 10, 100};
    for (int v : values) ButtonAt("x" + std::to_string(v), group, {0, 0, 0}, v);
    for (int chosen : values) {
        SelectByArgument(group, chosen);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(group.Child(k)->Get<Button>()->selected, values[k] == chosen) << chosen;
    }
}

TEST_F(UiEffectsTest, APulseSwellsTheElementAndFlashesItsTextThenSettles) {
    SceneObject& label = scene.CreateObject("Income", gui);
    label.Add<RectBox>();
    label.Add<TextLabel>().text = "5K";
    auto& pulse = label.Add<Pulse>();
    pulse.duration = 0.4f;
    Build();
    float plain = ItemOf(label, DrawItem::Kind::Text)->fontPixels;
    pulse.Play();
    // The peak comes at 0.12 s of the 0.4 s, three tenths of the way. There the size is the plain
    // one times 1 + swell and the tint is the full flash colour.
    runtime.clock.Advance(0.12);  // its peak
    Build();
    EXPECT_NEAR(ItemOf(label, DrawItem::Kind::Text)->fontPixels, plain * (1 + pulse.swell), 0.01f);
    EXPECT_EQ(ItemOf(label, DrawItem::Kind::Text)->tint, pulse.flash);
    // At 0.42 s the pulse is over, so the size must be exactly the plain one again.
    runtime.clock.Advance(0.3);
    Build();
    EXPECT_FLOAT_EQ(ItemOf(label, DrawItem::Kind::Text)->fontPixels, plain);
}

TEST_F(UiEffectsTest, APopUpDimsTheWholeWindowBeneathItAndSwallowsTapsThatMissIt) {
    // On the canvas y runs up and on the screen it runs down, so -800 here is tapped at 960 + 800
    // = 1760 below.
    SceneObject& hudButton = ButtonAt("Shop", *gui, {0, -800, 0});
    SceneObject& popup = scene.CreateObject("Offer", gui);
    popup.Add<Modal>();
    popup.Add<RectBox>().width = 400;
    SceneObject& collect = ButtonAt("Collect", popup, {0, 0, 0});
    Build();
    // The backdrop is recognised by its size, as the one plain rectangle that fills the window.
    // Its index must fall after the HUD button's and before the pop-up's own button's, since later
    // items cover earlier ones.
    const DrawItem* dim = nullptr;
    size_t dimAt = 0;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].kind == DrawItem::Kind::Rect && list.items[i].w == 1080 &&
            list.items[i].h == 1920)
            dim = &list.items[i], dimAt = i;
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->tint, popup.Get<Modal>()->backdrop);
    EXPECT_LT(dimAt,
              static_cast<size_t>(&*ItemOf(collect, DrawItem::Kind::Sprite) - list.items.data()));
    EXPECT_GT(dimAt,
              static_cast<size_t>(&*ItemOf(hudButton, DrawItem::Kind::Sprite) - list.items.data()));
    EXPECT_EQ(list.HitTest(540, 960).target, &collect);
    // The tap counts as taken by the UI yet has no target, so it reaches neither the button under
    // the backdrop nor the world.
    HitResult behind = list.HitTest(540, 960 + 800);
    EXPECT_TRUE(behind.ui);
    EXPECT_EQ(behind.target, nullptr);

    popup.SetActive(false);
    Build();
    EXPECT_EQ(list.HitTest(540, 960 + 800).target, &hudButton);
}

TEST_F(UiEffectsTest, QueuedPopUpsOpenOneAfterTheOtherInTheOrderTheyCame) {
    gui->Add<ModalQueue>();
    // Each pop-up is switched off before the scene wakes, so none asks to be shown until the test
    // switches it on.
    auto popup = [&](const std::string& name) -> SceneObject& {
        SceneObject& o = scene.CreateObject(name, gui);
        o.Add<Modal>().queued = true;
        o.SetActive(false);
        return o;
    };
    SceneObject& first = popup("First");
    SceneObject& second = popup("Second");
    SceneObject& third = popup("Third");
    scene.Awake();
    scene.Frame();
    // Two in one frame go in child order; a later one waits behind them.
    second.SetActive(true);
    first.SetActive(true);
    // Switching on is only a request: the queue settles it in the frame, leaving the first on and
    // switching the others off to wait.
    scene.Frame();
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_FALSE(second.ActiveSelf());
    third.SetActive(true);
    scene.Frame();
    EXPECT_FALSE(third.ActiveSelf());
    second.SetActive(true);  // opened again while it waits: still waits, once
    scene.Frame();
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_EQ(gui->Get<ModalQueue>()->Waiting().size(), 2u);

    const SceneObject* order[] = {&second, &third};
    SceneObject* shown = &first;
    for (const SceneObject* next : order) {
        shown->SetActive(false);
        scene.Frame();
        EXPECT_TRUE(next->ActiveSelf()) << next->name;
        // The cast is sound because the objects themselves are not const, only the pointers in
        // order are.
        shown = const_cast<SceneObject*>(next);
    }
    shown->SetActive(false);
    scene.Frame();
    EXPECT_FALSE(gui->Get<ModalQueue>()->AnyShown());
}

// The queue keeps what it found among the canvas's children: a pop-up that comes later (a new
// child, a Modal added to a child, a copy) must still wait its turn, and one that leaves must
// no longer count as shown.
TEST(ModalQueueTest, APopUpThatComesAfterTheQueueLookedIsSeenAtOnce) {
    // Each entry brings a second queued pop-up into the canvas by another route and returns it. It
    // finds its children by number: 0 is the pop-up shown and 1 the plain one.
    const std::vector<std::pair<std::string, std::function<SceneObject&(Scene&, SceneObject&)>>>
        arrivals = {
            {"a new child",
             [](Scene& scene, SceneObject& gui) -> SceneObject& {
                 SceneObject& o = scene.CreateObject("Late", &gui);
                 o.Add<Modal>().queued = true;
                 return o;
             }},
            {"a child that gains a Modal",
             [](Scene&, SceneObject& gui) -> SceneObject& {
                 SceneObject& o = *gui.Child(1);
                 o.Add<Modal>().queued = true;
                 return o;
             }},
            {"a copy of a pop-up",
             [](Scene& scene, SceneObject& gui) -> SceneObject& {
                 return scene.Instantiate(*gui.Child(0), &gui);
             }},
        };
    for (const auto& [what, arrive] : arrivals) {
        // Everything is made anew for each route, because a route changes the canvas's children
        // for good.
        Runtime runtime;
        Scene scene{runtime, "Pop-ups"};
        SceneObject& gui = scene.CreateObject("GUI");
        auto& queue = gui.Add<ModalQueue>();
        SceneObject& shown = scene.CreateObject("Shown", &gui);
        shown.Add<Modal>().queued = true;
        scene.CreateObject("Plain", &gui);
        scene.Awake();
        scene.Frame();
        ASSERT_EQ(queue.Shown(), &shown) << what;
        // It arrives active while another is shown, so the next frame has to switch it off and put
        // it in the queue.
        SceneObject& late = arrive(scene, gui);
        scene.Frame();
        EXPECT_FALSE(late.ActiveSelf()) << what;
        EXPECT_EQ(queue.Waiting(), std::vector<SceneObject*>{&late}) << what;
        shown.SetActive(false);
        scene.Frame();
        EXPECT_EQ(queue.Shown(), &late) << what;
        EXPECT_TRUE(late.ActiveSelf()) << what;
        // Gone at the end of the frame: nothing is shown any more.
        scene.Destroy(late);
        scene.Frame();
        EXPECT_FALSE(queue.AnyShown()) << what;
        // A shown child that becomes a pop-up between frames counts at once.
        SceneObject& other = scene.CreateObject("Other", &gui);
        // An active child without a Modal does not count. No frame runs between adding the Modal
        // and the next check, so the queue has to notice it when asked.
        EXPECT_FALSE(queue.AnyShown()) << what;
        other.Add<Modal>();
        EXPECT_TRUE(queue.AnyShown()) << what;
    }
}

// The queue also keeps which of its pop-ups are active: whatever switches one on or off (its own
// flag, the canvas or an object above it, a copy, a removal) must show at
// once in AnyShown, which is checked against a fresh look at the children after every step.
TEST(ModalQueueTest, AnyShownFollowsEveryWayAPopUpIsSwitchedOnOrOff) {
    Runtime runtime;
    Scene scene{runtime, "Pop-ups"};
    SceneObject& top = scene.CreateObject("Top");
    SceneObject& gui = scene.CreateObject("GUI", &top);
    auto& queue = gui.Add<ModalQueue>();
    SceneObject& popup = scene.CreateObject("Popup", &gui);
    Modal& modal = popup.Add<Modal>();
    scene.CreateObject("Plain", &gui);
    // States the rule without any memory: a direct child counts if its Modal is enabled and it is
    // active along with everything above it.
    auto fresh = [&] {
        for (SceneObject* child : gui.Children())
            if (const Modal* m = child->Get<Modal>(); m && m->enabled && child->ActiveInHierarchy())
                return true;
        return false;
    };
    SceneObject* copy = nullptr;
    // The order matters, as each step starts from the state the last one left. The pop-up's flag,
    // for instance, goes off while the top object is off, so switching the top back on must not
    // show it.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"shown before the scene wakes", [] {}},
        {"the scene wakes", [&] { scene.Awake(); }},
        {"its own flag off", [&] { popup.SetActive(false); }},
        {"its own flag on", [&] { popup.SetActive(true); }},
        {"the canvas off", [&] { gui.SetActive(false); }},
        {"the canvas on", [&] { gui.SetActive(true); }},
        {"the object above off", [&] { top.SetActive(false); }},
        {"its flag off while the canvas is off", [&] { popup.SetActive(false); }},
        {"the object above on", [&] { top.SetActive(true); }},
        {"its flag on again", [&] { popup.SetActive(true); }},
        {"its Modal switched off", [&] { modal.enabled = false; }},
        {"its Modal switched on", [&] { modal.enabled = true; }},
        {"a copy made, the first off",
         [&] {
             // Copied while the first is still on, so the copy starts active and is the only one
             // shown once the first goes off.
             copy = &scene.Instantiate(popup, &gui);
             popup.SetActive(false);
         }},
        {"the copy destroyed", [&] { scene.Destroy(*copy); }},
        {"the copy removed", [&] { scene.Frame(); }},
        {"the first on again", [&] { popup.SetActive(true); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        EXPECT_EQ(queue.AnyShown(), fresh()) << what;
    }
}

}  // namespace
