#pragma once

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

// The pointer and touch input as the controllers read it: screen positions with y up (0 at
// the bottom edge), and the pointer axes as a mouse axis reports them, this frame's drag
// in pixels times kAxisPerPixel, up and right positive.
namespace input_axes {

inline constexpr float kAxisPerPixel = 0.1f;

inline float MouseX(const Input& in) {
    return in.dragX * kAxisPerPixel;
}
inline float MouseY(const Input& in) {
    return -in.dragY * kAxisPerPixel;
}

inline Vec3 PointerPosition(const Input& in) {
    return {in.pointerX, in.screenHeight - in.pointerY, 0};
}

// Fingers on the screen; a held mouse button counts as one.
inline int TouchCount(const Input& in) {
    if (in.touches > 0) return in.touches;
    return in.pointerDown || in.released ? 1 : 0;
}

// The first touch's phase this frame.
enum class Phase { None, Began, Moved, Stationary, Ended };

inline Phase FirstTouchPhase(const Input& in) {
    if (in.pressed) return Phase::Began;
    if (in.released && !in.pointerDown) return Phase::Ended;
    if (!in.pointerDown) return Phase::None;
    return in.dragX != 0 || in.dragY != 0 ? Phase::Moved : Phase::Stationary;
}

}  // namespace input_axes
