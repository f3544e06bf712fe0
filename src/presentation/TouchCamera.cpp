/*
 * Turns touches into camera movement, one step per call of camMovementTask. Two fingers change z
 * directly, while one finger only feeds velocityX and velocityY. Glide then spends that velocity
 * on the position and wears it down, so the view coasts after the finger lifts. While enableInput
 * is off the velocity is dropped, and no old glide resumes later.
 */
#include "presentation/TouchCamera.h"

#include <algorithm>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "presentation/InputAxes.h"
#include "simulation/Undead_Creation_Sc.h"

void TouchCamera::camMovementTask() {
    if (!Undead_Creation_Sc::enableInput) {
        velocityX = 0;
        velocityY = 0;
        return;
    }
    const int fingers = input_axes::TouchCount(runtime().input);
    if (fingers == 2) Pinch();
    if (fingers == 1) Pan();
    Glide();
}

void TouchCamera::Pinch() {
    const Input& in = runtime().input;
    // The earlier finger distance is derived: 120 now with a delta of 20 gives 100, so the fingers
    // spread and z rises by 1, whatever the size of the pinch.
    float before = in.pinchDistance - in.pinchDelta;
    float now = in.pinchDistance;
    if (before == now) return;
    Vec3 p = object().WorldPosition();
    p.z = std::clamp(p.z + (before > now ? -1.0f : 1.0f), -6.15f, 4.0f);
    object().SetWorldPosition(p);
    zVec = p;
}

void TouchCamera::Pan() {
    const Input& in = runtime().input;
    auto phase = input_axes::FirstTouchPhase(in);
    if (phase == input_axes::Phase::Stationary) {
        velocityX = 0;
        return;
    }
    if (phase != input_axes::Phase::Moved) return;
    float h = input_axes::MouseX(in), v = input_axes::MouseY(in);
    // The view goes against the drag: h = -2 adds 1 to velocityX. The bound at 0 cancels a glide
    // the other way before new speed builds up.
    if (h < -0.5f)
        velocityX = std::clamp(velocityX - 0.5f * h, 0.0f, 10.0f);
    else if (h > 0.5f)
        velocityX = std::clamp(velocityX - 0.5f * h, -10.0f, 0.0f);
    else if (v != 0)
        velocityY -= v;
}

void TouchCamera::Glide() {
    const float speed = static_cast<float>(camSpeed);
    if (velocityX != 0) {
        Vec3 p = object().WorldPosition();
        p.x = std::clamp(p.x + velocityX / speed, -30.0f, 276.0f);
        object().SetWorldPosition(p);
        xVec = p;
        // The clamp at 0 keeps the slowdown from overshooting into the opposite direction: 0.2
        // becomes 0, not -0.1.
        velocityX = velocityX > 0 ? std::clamp(velocityX - 0.3f, 0.0f, 30.0f)
                                  : std::clamp(velocityX + 0.3f, -30.0f, 0.0f);
    }
    if (velocityY != 0) {
        Vec3 p = object().WorldPosition();
        p.y = std::clamp(p.y + velocityY / speed, 1.5f, 10.5f);
        object().SetWorldPosition(p);
        yVec = p;
        // Either sign ends at 0 or above: a downward pan moves the view for one tick only.
        velocityY = std::clamp(velocityY - 0.3f, 0.0f, 30.0f);
    }
}
