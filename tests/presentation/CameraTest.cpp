/*
 * Runs the two camera components in a bare scene and checks where the view comes to rest. The
 * fixture writes pointer, wheel and pinch values straight into the runtime's input, then steps
 * frames of one camera tick, so a test reads as a list of gestures and the resulting height. For
 * the mouse camera the state under test is a height, a vertical speed and a level, and the level
 * says which stops the height is compared with. The touch camera glides and zooms freely between
 * clamps instead. Both obey a static input gate, which has to be restored between tests.
 */
#include <gtest/gtest.h>

#include "game/GameSession.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "presentation/MouseCamera.h"
#include "presentation/TouchCamera.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// Every frame is long enough to be one camera tick.
constexpr double kTickFrame = 0.04;

// The members are built in the order they are declared: the scene needs the runtime, the object
// needs the scene and the component needs the object. Keep that order when adding members.
class CameraTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene scene{runtime, "Camera"};
    SceneObject& cam = scene.CreateObject("Main Camera");
    MouseCamera& mouse = cam.Add<MouseCamera>();

    void SetUp() override {
        // The top stop, which belongs to level 0. Several tests rely on starting from exactly this
        // height.
        cam.localPosition = {1.6f, 23.27f, -15.22f};
        scene.Awake();
        Frame();  // first frame: no tick yet
    }
    // The input gate is a static member, so a test that closes it would otherwise leave it closed
    // for the next test in the same process.
    void TearDown() override { GameSession::ResetClassState(); }

    void Frame() {
        runtime.clock.Advance(kTickFrame);
        scene.Frame();
        // Input is ended after the scene has run, so the components see this frame's drag or wheel
        // value before it is dropped.
        runtime.input.EndFrame();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The pointer held at (x, y) window pixels, having moved by (dx, dy) this frame.
    void Hold(float x, float y, float dx = 0, float dy = 0) {
        runtime.input.pointerDown = true;
        runtime.input.pointerX = x;
        runtime.input.pointerY = y;
        runtime.input.dragX = dx;
        runtime.input.dragY = dy;
    }
    void Place(float y, int level) {
        // Height and level are set together because the stop check goes by the stored level and
        // does not work it out from the height.
        cam.localPosition = {1.6f, y, -15.22f};
        mouse.level = level;
    }
};

// A negative velocity means the view is going down. When a case does not fire, the height and
// level expected afterwards are simply the ones put in.
struct StopCase {
    int level;
    float velocity;
    float y;
    bool fires;
    float yAfter;
    int levelAfter;
};

// The stops are 23.27, 18.83, 1.46, -16.59 and -34.6 for levels 0 to 4. The comparison is strict:
// going down from level 1, 1.4 is past 1.46 and gives level 2, while 1.46 itself changes nothing.
// The same 1.4 at level 2 is left alone, because the next stop down from there is -16.59.
TEST_F(CameraTest, StopCheckPlacesTheCameraOnlyOncePastTheStopOfItsLevel) {
    const StopCase cases[] = {
        // down
        {0, -1, 18.8f, true, 18.83f, 1},
        {0, -1, 18.83f, false, 18.83f, 0},
        {1, -1, 1.4f, true, 1.46f, 2},
        {1, -1, 1.46f, false, 1.46f, 1},
        {2, -1, -16.6f, true, -16.59f, 3},
        {2, -1, -16.59f, false, -16.59f, 2},
        {3, -1, -34.7f, true, -34.6f, 4},
        {3, -1, -34.6f, false, -34.6f, 3},
        // up
        {1, 1, 23.3f, true, 23.27f, 0},
        {1, 1, 23.27f, false, 23.27f, 1},
        {2, 1, 18.9f, true, 18.83f, 1},
        {2, 1, 18.83f, false, 18.83f, 2},
        {3, 1, 1.5f, true, 1.46f, 2},
        {3, 1, 1.46f, false, 1.46f, 3},
        {4, 1, -16.5f, true, -16.59f, 3},
        {4, 1, -16.59f, false, -16.59f, 4},
        // a stop is only checked in its own direction and at its own level
        {0, 1, 18.8f, false, 18.8f, 0},
        {1, 0, 1.4f, false, 1.4f, 1},
        {2, -1, 1.4f, false, 1.4f, 2},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " velocity " << c.velocity << " y " << c.y);
        // The x and z are deliberately wrong. A stop that fires puts back the whole position, 1.6
        // and -15.22 included, and one that does not leaves them as they are.
        cam.localPosition = {5, c.y, -3};
        mouse.level = c.level;
        mouse.velocityY = c.velocity;
        // Called directly instead of through a frame, so the speed cannot move the height before
        // the check.
        mouse.ClipLevel();
        EXPECT_EQ(mouse.level, c.levelAfter);
        EXPECT_EQ(cam.localPosition.y, c.yAfter);
        if (c.fires) {
            EXPECT_EQ(cam.localPosition, (Vec3{1.6f, c.yAfter, -15.22f}));
            EXPECT_EQ(mouse.velocityY, 0);
        } else {
            EXPECT_EQ(cam.localPosition.x, 5);
            EXPECT_EQ(mouse.velocityY, c.velocity);
        }
    }
}

// The two stops are 4.44 units apart and the drag gets a single frame, so the view must be placed
// on the stop by the clip in that same tick.
TEST_F(CameraTest, ADragUpScrollsDownAndHaltsExactlyAtTheNextStop) {
    Hold(540, 1500);
    Frame();                   // the press is recorded
    Hold(540, 1200, 0, -300);  // 300 px up: past the 200 px dead zone
    Frame();
    EXPECT_EQ(mouse.level, 1);
    EXPECT_EQ(cam.localPosition, (Vec3{1.6f, 18.83f, -15.22f}));
    runtime.input.pointerDown = false;
    Ticks(30);
    EXPECT_EQ(cam.localPosition.y, 18.83f);  // the next stop needs another drag
    EXPECT_EQ(mouse.level, 1);
}

// Here the speed is low enough that three ticks do not cover the 4.44 units to the next stop, so
// the approach and the arrival can be seen separately.
TEST_F(CameraTest, ASlowScrollDownStopsAtTheStopNotPastIt) {
    mouse.velocityY = -2;
    Ticks(3);
    EXPECT_LT(cam.localPosition.y, 23.27f);
    EXPECT_EQ(mouse.level, 0);  // still on its way
    Ticks(60);
    EXPECT_EQ(cam.localPosition.y, 18.83f);
    EXPECT_EQ(mouse.level, 1);
    EXPECT_EQ(mouse.velocityY, 0);
}

// The 150 px drag stays below the 200 px threshold, so it must leave no speed behind that a later
// tick could act on.
TEST_F(CameraTest, SmallDragsWithinTheDeadZoneDoNotScroll) {
    Hold(540, 1500);
    Frame();
    Hold(540, 1350, 0, -150);
    Frame();
    EXPECT_EQ(mouse.velocityY, 0);
    EXPECT_EQ(cam.localPosition.y, 23.27f);
}

TEST_F(CameraTest, APressHeldStillForThreeTicksStopsTheScroll) {
    // Height 1.0 at level 2 lies between the stops 1.46 and -16.59, so no stop can be what ends
    // this scroll.
    Place(1.0f, 2);
    mouse.velocityY = -3;
    Hold(540, 900);
    Ticks(2);
    EXPECT_LT(mouse.velocityY, 0);  // two ticks: still scrolling
    Ticks(1);
    EXPECT_EQ(mouse.velocityY, 0);
    float stopped = cam.localPosition.y;
    Ticks(10);
    EXPECT_EQ(cam.localPosition.y, stopped);
    EXPECT_EQ(mouse.level, 2);
}

// The ends have no further stop to land on, so the speed has to be dropped there; otherwise the
// view would drift out of the range.
TEST_F(CameraTest, NoScrollUpFromTheTopStopNorDownFromTheBottomOne) {
    struct Case {
        int level;
        float y, velocity;
    };
    for (Case c : {Case{0, 23.27f, 5}, Case{4, -34.6f, -5}}) {
        SCOPED_TRACE(c.level);
        Place(c.y, c.level);
        mouse.velocityY = c.velocity;
        Ticks(3);
        EXPECT_EQ(cam.localPosition.y, c.y);
        EXPECT_EQ(mouse.level, c.level);
        EXPECT_EQ(mouse.velocityY, 0);
    }
}

TEST_F(CameraTest, ClosedInputGateMovesNothingAndDropsTheSpeed) {
    Undead_Creation_Sc::enableInput = false;
    // A speed left over from before the gate closed must be cleared too, not just new drags
    // ignored, or the view would glide on when the gate opens again.
    mouse.velocityY = -10;
    Hold(540, 1500);
    Frame();
    Hold(540, 1000, 0, -500);
    Frame();
    EXPECT_EQ(cam.localPosition.y, 23.27f);
    EXPECT_EQ(mouse.velocityY, 0);

    SceneObject& other = scene.CreateObject("Touch Camera");
    TouchCamera& touch = other.Add<TouchCamera>();
    touch.velocityX = 4;
    touch.velocityY = 4;
    Ticks(2);
    EXPECT_EQ(other.localPosition, (Vec3{}));
    EXPECT_EQ(touch.velocityX, 0);
    EXPECT_EQ(touch.velocityY, 0);
}

// The extra object and component are created with the fixture, before SetUp, so the scene wakes
// them together with the mouse camera.
class TouchCameraTest : public CameraTest {
protected:
    SceneObject& view = scene.CreateObject("Touch Camera");
    TouchCamera& touch = view.Add<TouchCamera>();
    void Pinch(float distance, float delta) {
        runtime.input.touches = 2;
        runtime.input.pinching = true;
        runtime.input.pinchDistance = distance;
        runtime.input.pinchDelta = delta;
    }
};

// The size of the pinch does not matter, just its sign: a delta of 12 moves z by 1. Results are
// clamped, so 4 + 1 stays 4 and -5.5 - 1 = -6.5 becomes -6.15.
TEST_F(TouchCameraTest, PinchStepsZByOneWithinItsRange) {
    struct Case {
        float z, delta, zAfter;
    };
    const Case cases[] = {
        {0, 0, 0},  // the fingers kept their distance
        {0, 12, 1}, {0, -12, -1}, {4, 12, 4}, {-5.5f, -12, -6.15f},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.z << " delta " << c.delta);
        view.localPosition = {2, 3, c.z};
        Pinch(400, c.delta);
        Frame();
        EXPECT_EQ(view.localPosition, (Vec3{2, 3, c.zAfter}));
    }
}

TEST_F(TouchCameraTest, OneFingerPansWithInertiaWithinItsClamps) {
    view.localPosition = {0, 5, 0};
    runtime.input.touches = 1;
    for (int i = 0; i < 3; ++i) {
        Hold(500, 900, -100, 0);  // 100 px left: axis -10, the view glides right
        Frame();
    }
    // The cap is applied before the loss of 0.3: the third drag brings the speed to 10 and 9.7
    // remains. Taking the loss first would leave 10.
    EXPECT_EQ(touch.velocityX, 10 - 0.3f);  // 5 a drag, at most 10
    float x = view.localPosition.x;
    EXPECT_GT(x, 0);
    Hold(500, 900);  // the finger rests: the glide stops
    Frame();
    EXPECT_EQ(touch.velocityX, 0);
    EXPECT_EQ(view.localPosition.x, x);

    // Speeds this large overshoot the vertical range in one frame, so the heights that follow are
    // the clamps themselves, 10.5 above and 1.5 below.
    touch.velocityY = 100;  // far past the top
    runtime.input.pointerDown = false;
    runtime.input.touches = 0;
    Frame();
    EXPECT_EQ(view.localPosition.y, 10.5f);
    touch.velocityY = -100;  // a downward glide moves once, then stops
    Frame();
    EXPECT_EQ(view.localPosition.y, 1.5f);
    EXPECT_EQ(touch.velocityY, 0);
}

}  // namespace

namespace {

TEST_F(CameraTest, AWheelNotchScrollsOneStopEitherWay) {
    runtime.input.wheel = -1;  // towards the player: the view goes down
    Ticks(200);
    EXPECT_EQ(mouse.level, 1);
    EXPECT_EQ(cam.localPosition.y, 18.83f);
    runtime.input.wheel = 1;
    Ticks(200);
    EXPECT_EQ(mouse.level, 0);
    EXPECT_EQ(cam.localPosition.y, 23.27f);
}

}  // namespace
