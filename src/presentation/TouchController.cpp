/*
 * Moves the object at constant speed against the first touch's movement, along one axis per frame.
 * PerFrame works out which axes the limits block, Swipe picks the stronger axis and Move applies
 * the step. touchStartPosition carries the last handled touch point between frames.
 */
#include "presentation/TouchController.h"

#include <cmath>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "presentation/InputAxes.h"

void TouchController::PerFrame() {
    if (ignoreInput || (Automove && Automove->isOn)) return;
    // Back quits: no backend of ours runs as an Android activity that could only
    // move its task to the back.
    if (runtime().input.back) runtime().app.Quit();
    if (input_axes::TouchCount(runtime().input) == 0) return;
    // Where the camera stands matters only to a swipe.
    Vec3 p = object().WorldPosition();
    bool horizontalBlocked = p.x < minDistanceX || p.x > maxDistanceX;
    bool verticalBlocked = p.y < minDistanceY || p.y > maxDistanceY || blockHorizontal;
    Swipe(horizontalBlocked, verticalBlocked);
}

void TouchController::Swipe(bool horizontalBlocked, bool verticalBlocked) {
    const Input& in = runtime().input;
    Vec3 at = input_axes::PointerPosition(in);
    Vec2 touch{at.x, at.y};
    auto phase = input_axes::FirstTouchPhase(in);
    if (phase == input_axes::Phase::Began) touchStartPosition = touch;
    if (phase != input_axes::Phase::Moved) return;
    Vec2 diff{touch.x - touchStartPosition.x, touch.y - touchStartPosition.y};
    if (diff.x == 0 && diff.y == 0) return;
    // From (100, 100) to (110, 130) the difference is (10, 30), so the object steps down; on a tie
    // the horizontal axis wins.
    if (std::fabs(diff.y) > std::fabs(diff.x)) {
        if (!verticalBlocked) Move({0, diff.y > 0 ? -1.0f : 1.0f, 0});
    } else if (!horizontalBlocked) {
        Move({diff.x > 0 ? -1.0f : 1.0f, 0, 0});
    }
    // The start follows the finger even when the axis is blocked, so the next difference holds new
    // movement only and a reversal counts at once.
    touchStartPosition = touch;
}

void TouchController::Move(Vec3 direction) {
    Vec3 p = object().WorldPosition();
    object().SetWorldPosition(p + direction * (speed * runtime().clock.DeltaTime()));
}
