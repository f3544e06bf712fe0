#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/DrawList.h"
#include "platform/ui/TapGesture.h"

struct Input;
class Scene;
class SceneObject;

// Pointer (touch, mouse, pen), wheel and key events from the page, queued as they come and
// handed to the engine at the start of the next frame: the primary pointer moves, drags and
// taps (a press and release on the same target of the frame last drawn), two pointers pinch.
// Positions are canvas pixels.
class WebInput {
public:
    enum class Pointer : std::uint8_t { Down, Move, Up, Cancel };
    enum class Key : std::uint8_t { Left = 1, Right, Up, Down, Back };

    void QueuePointer(Pointer kind, int id, float x, float y, bool primary);
    void QueueWheel(float notches);
    void QueueKey(Key key, bool down);
    // Gives the queued events to the scene and its input, in their order.
    void Deliver(Scene& scene, Input& input, const DrawList& shown);
    // Drops held pointers and keys (the page was hidden: their up events may never come).
    void Release(Input& input, Scene* scene);

private:
    struct Event {
        enum class Type : std::uint8_t { Pointer, Wheel, Key } type;
        Pointer pointer;
        Key key;
        bool down, primary;
        int id;
        float x, y;
    };
    void OnPointer(const Event& e, Scene& scene, Input& input, const DrawList& shown);
    void OnKey(const Event& e, Input& input);

    std::vector<Event> queue_;
    std::map<int, std::pair<float, float>> fingers_;  // pointers down, pixels
    int primary_ = -1;                                // the pointer that drags and taps
    TapGesture tap_;                                  // the primary pointer's press
};
