#pragma once

#include "presentation/MainCamera_SK.h"

class ModalQueue;

// Scrolls the view vertically with drags and snaps it to five fixed stops, 0 at the top
// to 4 at the bottom.
class MouseCamera : public ComponentOf<MouseCamera, MainCamera_SK> {
public:
    Vec3 pointerPosFirst;  // where the current press began; y 0: no press recorded
    float pointerDeltaY = 0;
    int level = 0;
    int count = 0;  // ticks since the press began or since the last reset

    static constexpr float kStopX = 1.6f, kStopZ = -15.22f;

    void PerFrame() override;
    void camMovementTask() override;
    void zoom(Vec3 /*vec*/) override {}
    void ClipLevel();

    // On the desktop a wheel notch pushes the scroll like a flick of the finger: about one
    // stop per notch.
    static constexpr float kWheelPush = 3.0f;

private:
    void TrackPress();
    // Whether a pop-up holds the screen (the view then takes no drags and no wheel).
    bool PopupShown();
    const ModalQueue* popups_ = nullptr;  // on "GUI"
    bool popupsSought_ = false;
    float wheel_ = 0;  // notches since the last tick
    void Scroll(float minY, float minSpeed, float maxSpeed, float speedChange);
};
