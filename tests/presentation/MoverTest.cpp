/*
 * Checks three ways of moving an object: by arrow keys or an automatic walk, by smoothly following
 * another object, and by swipes. Each test places objects in a small scene, sets input or a
 * target, steps frames of known length and compares the change in position. The key mover and the
 * swipe controller both look at an automove toggle, which the shared fixture provides. Components
 * have to be wired up before the scene wakes, so the base fixture leaves waking to its users.
 */
#include <gtest/gtest.h>

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"
#include "presentation/SMoothmovement.h"
#include "presentation/TouchController.h"
#include "presentation/mover.h"

namespace {

class MoverTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene scene{runtime, "Movers"};
    Toggle& automove = scene.CreateObject("Automove").Add<Toggle>();

    // The clock moves first so the scene sees the new frame length, and input is ended last so
    // that one-frame flags reach the components.
    void Frame(double seconds = 0.1) {
        runtime.clock.Advance(seconds);
        scene.Frame();
        runtime.input.EndFrame();
    }
};

// The component moves whatever its Player points to, here the object it sits on.
class KeyMoverTest : public MoverTest {
protected:
    SceneObject& body = scene.CreateObject("Body");
    mover& m = body.Add<mover>();
    void SetUp() override {
        m.Player = &body;
        m.Automove = &automove;
        // Switched on before waking, so that finding it off afterwards shows that the mover itself
        // turned it off.
        automove.isOn = true;
        scene.Awake();
        Frame();
    }
};

TEST_F(KeyMoverTest, StartsWithAutomoveOffAndAButtonFlipsIt) {
    EXPECT_FALSE(automove.isOn);
    m.AutomoverCheck();
    EXPECT_TRUE(automove.isOn);
    m.AutomoverCheck();
    EXPECT_FALSE(automove.isOn);
}

// The limit is tested on the position before the step, and the limit itself still allows one. At x
// 0 a left step of 0.075 is taken and ends at -0.075; from -0.01 it is refused.
TEST_F(KeyMoverTest, ArrowKeysStepWhilePlayerIsWithinTheLimits) {
    constexpr float kStep = 0.5f * 0.15f;
    struct Case {
        const char* key;
        Vec3 at;
        bool canMoveY;
        Vec3 step;
    };
    const Case cases[] = {
        {"left", {0, 0, 0}, false, {-kStep, 0, 0}},
        {"left", {-0.01f, 0, 0}, false, {}},
        {"right", {160, 0, 0}, false, {kStep, 0, 0}},
        {"right", {160.5f, 0, 0}, false, {}},
        {"down", {5, 0, 0}, false, {}},  // locked until the trigger
        {"down", {5, -20, 0}, true, {0, -kStep, 0}},
        {"down", {5, -20.5f, 0}, true, {}},
        {"up", {5, 1.6f, 0}, true, {0, kStep, 0}},
        {"up", {5, 1.7f, 0}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " at " << c.at.x << "," << c.at.y);
        // Start from blank input so the key of the previous case is not still held.
        Input& in = runtime.input;
        in = Input{};
        std::string key = c.key;
        in.left = key == "left";
        in.right = key == "right";
        in.down = key == "down";
        in.up = key == "up";
        body.localPosition = c.at;
        m.canMoveY = c.canMoveY;
        Frame();
        Vec3 moved = body.localPosition - c.at;
        EXPECT_NEAR(moved.x, c.step.x, 1e-4);
        EXPECT_NEAR(moved.y, c.step.y, 1e-4);
    }
}

// The key steps 0.075 left and the automatic walk would step 0.075 right. If both ran in one frame
// they would cancel and x would read 5 instead of 4.925.
TEST_F(KeyMoverTest, AKeyThatMovesTakesOverFromAutomove) {
    automove.isOn = true;
    runtime.input.left = true;
    body.localPosition = {5, 0, 0};
    Frame();
    EXPECT_FALSE(automove.isOn);
    EXPECT_NEAR(body.localPosition.x, 5 - 0.075f, 1e-5);  // no automatic step this frame
}

// The walk adds 0.075 to x per frame, and y joins in once a trigger with the right tag has been
// entered: after two frames x is 0.15 but y just -0.075.
TEST_F(KeyMoverTest, AutomoveGoesRightAndDownOnlyOnceTheTriggerUnlocksY) {
    automove.isOn = true;
    Frame();
    EXPECT_NEAR(body.localPosition.x, 0.075f, 1e-5);
    EXPECT_EQ(body.localPosition.y, 0);

    // An object without the tag, to show that entering any trigger is not enough.
    SceneObject& plain = scene.CreateObject("Rock");
    m.TriggerEntered(plain);
    EXPECT_FALSE(m.canMoveY);
    SceneObject& water = scene.CreateObject("Water");
    water.SetTag("UnderwaterY");
    m.TriggerEntered(water);
    EXPECT_TRUE(m.canMoveY);
    Frame();
    EXPECT_NEAR(body.localPosition.x, 0.15f, 1e-5);
    EXPECT_NEAR(body.localPosition.y, -0.075f, 1e-5);
    body.localPosition = {170, 0, 0};  // past the right limit
    Frame();
    EXPECT_EQ(body.localPosition.x, 170);
}

// 180 frames of 1/60 s make 3 seconds, ten times the horizontal smoothing time, which is long
// enough to settle within 0.01. The depths differ, 7 against 3, so copying z would show.
TEST_F(MoverTest, TheFollowerConvergesOnItsPlayerInXAndYOnly) {
    SceneObject& lead = scene.CreateObject("Lead");
    SceneObject& follower = scene.CreateObject("Follower");
    lead.localPosition = {10, -4, 3};
    follower.localPosition = {0, 0, 7};
    auto& smooth = follower.Add<SMoothmovement>();
    smooth.player = &lead;
    smooth.smoothTimeX = 0.3f;
    scene.Awake();
    float lastX = 0;
    for (int i = 0; i < 180; ++i) {
        Frame(1.0 / 60);
        EXPECT_GE(follower.localPosition.x, lastX);  // no overshoot on the way
        EXPECT_LE(follower.localPosition.x, 10);
        lastX = follower.localPosition.x;
    }
    EXPECT_NEAR(follower.localPosition.x, 10, 1e-2);
    EXPECT_NEAR(follower.localPosition.y, -4, 1e-2);
    EXPECT_EQ(follower.localPosition.z, 7);
}

class SwipeTest : public MoverTest {
protected:
    SceneObject& body = scene.CreateObject("Body");
    TouchController& swipe = body.Add<TouchController>();
    void SetUp() override {
        body.localPosition = {5, 0, 0};
        scene.Awake();
        Frame();
    }
    // A press at (540, 960) then a move by (dx, dy) window pixels, y down.
    void Swipe(float dx, float dy) {
        // A swipe takes three frames: press, move and release. The press needs its own frame to
        // give the move a starting point, and the release ends the gesture so the next swipe
        // starts afresh.
        Input& in = runtime.input;
        in.pointerDown = in.pressed = true;
        in.pointerX = 540;
        in.pointerY = 960;
        Frame();
        // Position and drag are separate input fields, so both must describe the same movement.
        in.pointerX += dx;
        in.pointerY += dy;
        in.dragX = dx;
        in.dragY = dy;
        // The length is spelled out because the distance depends on it: speed 10 for 0.1 s is one
        // unit.
        Frame(0.1);
        in.pointerDown = false;
        in.released = true;
        Frame();
    }
};

// Window y grows downwards and scene y upwards, so a finger moving up has dy -40 and the object's
// y falls by 1. With (-30, 30) the sizes tie, the horizontal axis wins and the object goes right.
TEST_F(SwipeTest, ASwipeMovesAgainstTheFingerAlongItsLargerAxis) {
    struct Case {
        float dx, dy;
        Vec3 step;  // speed 10 × 0.1 s
    };
    const Case cases[] = {
        {0, -40, {0, -1, 0}},  // finger up: down
        {0, 40, {0, 1, 0}},    // finger down: up
        {30, 10, {-1, 0, 0}},  // finger right: left
        {-30, 30, {1, 0, 0}},  // equal sizes count as horizontal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        body.localPosition = {5, 0, 0};
        Swipe(c.dx, c.dy);
        Vec3 moved = body.localPosition - Vec3{5, 0, 0};
        EXPECT_NEAR(moved.x, c.step.x, 1e-5);
        EXPECT_NEAR(moved.y, c.step.y, 1e-5);
    }
}

TEST_F(SwipeTest, ObjectsOutsideTheirLimitsOrBlockedDoNotMoveThatWay) {
    body.localPosition = {200, 0, 0};
    // This swipe would move the object left, back towards the range, and is still refused.
    Swipe(30, 0);
    EXPECT_EQ(body.localPosition, (Vec3{200, 0, 0}));
    body.localPosition = {5, 0, 0};
    swipe.blockHorizontal = true;  // blocks the vertical moves, despite its name
    Swipe(0, -40);
    EXPECT_EQ(body.localPosition, (Vec3{5, 0, 0}));
}

// Two things make the controller idle, the automove toggle and IgnoreInput, and each is tried
// alone before the press that quits.
TEST_F(SwipeTest, BackQuitsUnlessTheControllerIsIdle) {
    automove.isOn = true;
    swipe.Automove = &automove;
    runtime.input.back = true;
    Frame();
    EXPECT_FALSE(runtime.app.quitRequested);
    // With the toggle unhooked, ignored input is the one remaining reason not to quit.
    swipe.Automove = nullptr;
    swipe.IgnoreInput(true);
    runtime.input.back = true;
    Frame();
    EXPECT_FALSE(runtime.app.quitRequested);
    swipe.IgnoreInput(false);
    runtime.input.back = true;
    Frame();
    EXPECT_TRUE(runtime.app.quitRequested);
}

}  // namespace
