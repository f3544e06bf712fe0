#pragma once

#include <iterator>
#include <utility>

#include "platform/engine/DrawList.h"

struct Input;

class Scene;
class SceneObject;

// What makes a tap, for every backend: a press and a release on the same target of the frame
// shown (screen-space UI, a world object with a collider, or an overlay's button). The pressed
// button is held (Scene::Hold, drawn pressed) until the release. Positions are pixels.
class TapGesture {
public:
    // A drag farther than this (pixels) is a camera move, not a tap on the world.
    static constexpr float kWorldTapSlop = 12;

    // alone: no other finger is down (a second finger makes a pinch, never a tap).
    void Press(float x, float y, bool alone, Scene& scene, const DrawList& shown);
    // Taps the target if the release is on what was pressed; lets go of the held button.
    void Release(float x, float y, Scene& scene, const DrawList& shown);
    // The press will not become a tap (a second finger came, or the pointer was lost).
    void Cancel() { live_ = false; }
    // The fingers down now (id to pixels, in a sorted map): two or more make a pinch of the
    // first two, never a tap, and let go of the held button; the input gets their count and
    // the change of their distance.
    template <class FingerMap>
    void Fingers(const FingerMap& fingers, Scene& scene, Input& input) {
        if (fingers.size() < 2) return Fingers(fingers.size(), nullptr, nullptr, scene, input);
        Fingers(fingers.size(), &fingers.begin()->second, &std::next(fingers.begin())->second,
                scene, input);
    }

private:
    using Point = std::pair<float, float>;
    void Fingers(size_t count, const Point* a, const Point* b, Scene& scene, Input& input);

    SceneObject* target_ = nullptr;
    OverlayAction action_ = OverlayAction::None;
    bool ui_ = false;
    bool live_ = false;  // a press that may still become a tap
    float x_ = 0, y_ = 0;
};
