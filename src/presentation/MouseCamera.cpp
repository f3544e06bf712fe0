/*
 * Gathers wheel notches every frame and, on the base class's tick, turns them and the held pointer
 * into velocityY. Scroll moves the camera by that velocity and lets it decay, and ClipLevel ends
 * the motion at the next stop. level and the sign of velocityY together pick which stop can fire.
 */
#include "presentation/MouseCamera.h"

#include <algorithm>
#include <array>

#include "platform/engine/Modal.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "presentation/InputAxes.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

constexpr float kMaxY = 23.437f;

// A stop fires once the camera passes its y (below it going down, above it going up)
// and places the camera exactly there.
struct Stop {
    bool down;  // moving down (velocityY < 0), else up
    int fromLevel;
    float y;
    int toLevel;
};

constexpr std::array<Stop, 8> kStops{{
    {true, 0, 18.83f, 1},
    {true, 1, 1.46f, 2},
    {true, 2, -16.59f, 3},
    {true, 3, -34.6f, 4},
    {false, 1, 23.27f, 0},
    {false, 2, 18.83f, 1},
    {false, 3, 1.46f, 2},
    {false, 4, -16.59f, 3},
}};

}  // namespace

void MouseCamera::PerFrame() {
    // The camera ticks every other frame or so; notches of the frames between are kept.
    wheel_ += runtime().input.wheel;
    MainCamera_SK::PerFrame();
}

void MouseCamera::camMovementTask() {
    float wheel = wheel_;
    // Cleared before the check below, so notches turned under a pop-up are dropped, not saved up.
    wheel_ = 0;
    if (!Undead_Creation_Sc::enableInput || PopupShown()) {
        velocityY = 0;
        return;
    }
    TrackPress();
    if (wheel != 0 && !runtime().input.pointerDown) velocityY += wheel * kWheelPush;
    // Both speed ranges end at 0, so the change of 0.05 a tick brings the scroll to rest but never
    // reverses it.
    if (velocityY > 0 && level > 0)
        Scroll(-50, 0, 31, -0.05f);
    else if (velocityY < 0 && level <= 3)
        Scroll(-34.77f, -30, 0, 0.05f);
    else
        velocityY = 0;
}

bool MouseCamera::PopupShown() {
    if (!popupsSought_) {
        popupsSought_ = true;
        if (SceneObject* gui = scene().Find("GUI")) popups_ = gui->Get<ModalQueue>();
    }
    return popups_ && popups_->AnyShown();
}

void MouseCamera::TrackPress() {
    const Input& in = runtime().input;
    if (!in.pointerDown) {
        count = 0;
        pointerDeltaY = 0;
        pointerPosFirst.y = 0;
        return;
    }
    ++count;
    Vec3 pointer = input_axes::PointerPosition(in);
    if (pointerPosFirst.y == 0) pointerPosFirst = pointer;
    float d = Vec3::Distance(pointer, pointerPosFirst);
    pointerDeltaY = d;
    // From the third tick on, a press within 50 pixels of its start stops the scroll; one further
    // away restarts the count at the sixth.
    if (count > 2) {
        if (d < 50) {
            count = 0;
            velocityY = 0;  // a press that has not moved stops the scroll
        } else if (count > 5) {
            count = 0;
        }
    }
    float axis = input_axes::MouseY(in);
    // A drag of 30 pixels down gives an axis of -3 and adds 3 to velocityY, so the camera rises.
    if (d > 200 && axis != 0) velocityY -= axis;
}

void MouseCamera::Scroll(float minY, float minSpeed, float maxSpeed, float speedChange) {
    Vec3 p = object().WorldPosition();
    p.y = std::clamp(p.y + velocityY / static_cast<float>(camSpeed), minY, kMaxY);
    object().SetWorldPosition(p);
    yVec = p;
    velocityY = std::clamp(velocityY + speedChange, minSpeed, maxSpeed);
    ClipLevel();
}

void MouseCamera::ClipLevel() {
    for (const Stop& s : kStops) {
        bool moving = s.down ? velocityY < 0 : velocityY > 0;
        if (!moving || level != s.fromLevel) continue;
        float y = object().WorldPosition().y;
        // At level 0 and y 18.9, a velocity of -3 with camSpeed 6 moves the camera down 0.5 to
        // 18.4; that is below 18.83, so it is put at 18.83 and the level becomes 1.
        if (s.down ? !(y < s.y) : !(y > s.y)) continue;
        object().SetWorldPosition({kStopX, s.y, kStopZ});
        level = s.toLevel;
        velocityY = 0;
        return;
    }
}
