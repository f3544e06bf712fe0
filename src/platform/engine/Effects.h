#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// Short-lived things the engine draws on top of the scene's sprites: texts that rise and
// fade, bumps of an element, and motion drawn smoothly between fixed ticks. Plain data:
// the game starts them, the draw list builder turns them into items, so every backend
// shows them alike. Times are unscaled seconds since launch.

// Texts that rise from the object and fade ("+12K" at a cash-in). Several may be under
// way at once; the oldest gives way when more are started.
class FloatingText : public ComponentOf<FloatingText> {
public:
    static constexpr size_t kMaxShown = 8;
    struct Entry {
        std::string text;
        double start = -1;  // below 0: unused
    };

    float fontSize = 1.5f;  // world units (canvas units under a canvas)
    float rise = 5;         // distance risen over the lifetime, same units
    float lifetime = 1.2f;  // seconds
    Color32 color{255, 236, 140, 255};
    int sortingOrder = 18;  // over the particles (15), under the bat (20)
    std::array<Entry, kMaxShown> entries{};
    int shown = 0;  // texts started since launch

    void Show(std::string text);
};

// A short bump of the object's drawing: it swells and takes on the flash colour, then
// settles back (a purchase, a cash-in reaching the income label).
class Pulse : public ComponentOf<Pulse> {
public:
    float duration = 0.35f;  // seconds
    float swell = 0.25f;     // extra size at the peak, as a fraction
    Color32 flash{255, 236, 140, 255};
    double start = -1;  // of the last Play; below 0: never
    int plays = 0;

    void Play();
    // 0 outside a pulse, rising to 1 at its middle and back to 0 at its end.
    float Strength(double now) const;
};

// An object that moves on a fixed tick (walkers, the deliveryman, the camera) drawn at a
// place blended between its last two ticks, so it glides at the display's rate. Only the
// drawing blends; the object's transform is never touched. The builder notices a tick by
// the object having moved since the last frame it drew.
class MotionBlend : public ComponentOf<MotionBlend> {
public:
    float interval = 0.03f;  // seconds between the object's ticks
    float maxStep = 3;       // world units; a longer move in one tick is a jump, not blended

    // Kept by the draw list builder.
    Vec3 fromPosition, toPosition;  // world, at the tick before last and the last tick
    Vec3 fromScale, toScale;
    double tickTime = -1;    // when the last tick was seen; below 0: none yet
    float seenInterval = 0;  // between the last two ticks seen; 0: unknown

    // Records the object's world place as seen at time now, then gives the place to draw
    // it at: position and scale between the last two ticks.
    void Blend(Vec3 position, Vec3 scale, double now, Vec3& drawnPosition, Vec3& drawnScale);
};
