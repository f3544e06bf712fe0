#pragma once

#include <vector>

// What the player did with pointer, touch and keys, as plain data. A backend writes it
// before the frame (positions in window pixels, y down); components read it during the
// frame (the camera drags, zooms and pans from it); the backend clears the per-frame
// parts after the frame with EndFrame. Taps do not go through here: the backend turns a
// press and release on the same target into Scene::Tap.
struct Input {
    // Size of the window or screen in pixels. The headless value is a phone's portrait
    // screen, so code that divides by it gets plausible figures in tests.
    float screenWidth = 1080, screenHeight = 1920;

    // The mouse, or the first finger.
    float pointerX = 0, pointerY = 0;  // pixels
    bool pointerDown = false;          // held now
    bool pressed = false;              // went down this frame
    bool released = false;             // went up this frame
    float dragX = 0, dragY = 0;        // pixels moved while down, this frame

    float wheel = 0;  // wheel notches this frame, positive away from the player (zoom in)

    // Two fingers on the screen: their distance, and how it changed this frame.
    bool pinching = false;
    float pinchDistance = 0;  // pixels
    float pinchDelta = 0;     // pixels this frame, positive when the fingers spread
    int touches = 0;          // fingers on the screen now

    // Held keys.
    bool left = false, right = false, up = false, down = false;
    bool back = false;  // Escape (or the phone's back button) went down this frame

    // Clears what only lasts one frame; held state stays.
    void EndFrame() {
        pressed = released = back = false;
        dragX = dragY = wheel = pinchDelta = 0;
    }
};
