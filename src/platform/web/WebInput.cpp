/*
 * Queues page events and replays them in order into Input, the scene and the tap gesture. fingers_
 * holds the pointers that are down, while primary_ names the one that drags and taps. Deliver
 * handles wheel events itself and passes the others to OnPointer or OnKey; Release puts the shared
 * state back to nothing held.
 */
#include "platform/web/WebInput.h"

#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

void WebInput::QueuePointer(Pointer kind, int id, float x, float y, bool primary) {
    queue_.push_back({Event::Type::Pointer, kind, Key::Back, false, primary, id, x, y});
}

void WebInput::QueueWheel(float notches) {
    queue_.push_back({Event::Type::Wheel, Pointer::Move, Key::Back, false, false, 0, notches, 0});
}

void WebInput::QueueKey(Key key, bool down) {
    queue_.push_back({Event::Type::Key, Pointer::Move, key, down, false, 0, 0, 0});
}

void WebInput::Deliver(Scene& scene, Input& input, const DrawList& shown) {
    // A tap may load another scene; the events after it wait for the next frame's scene.
    std::vector<Event> events;
    // The swap leaves queue_ empty, so an event queued while these are handled waits for the next
    // Deliver and cannot disturb the loop.
    events.swap(queue_);
    for (const Event& e : events) {
        switch (e.type) {
            case Event::Type::Pointer:
                OnPointer(e, scene, input, shown);
                break;
            case Event::Type::Wheel:
                input.wheel += e.x;
                break;
            case Event::Type::Key:
                OnKey(e, input);
                break;
        }
    }
}

void WebInput::Release(Input& input, Scene* scene) {
    if (scene) scene->Hold(nullptr);
    // A queued press delivered later would bring back the pointer dropped here.
    queue_.clear();
    fingers_.clear();
    primary_ = -1;
    tap_.Cancel();
    input.pointerDown = input.pinching = false;
    input.left = input.right = input.up = input.down = false;
    input.touches = 0;
    input.pinchDistance = 0;
}

void WebInput::OnPointer(const Event& e, Scene& scene, Input& input, const DrawList& shown) {
    switch (e.pointer) {
        case Pointer::Down:
            fingers_[e.id] = {e.x, e.y};
            if (primary_ < 0 || e.primary) {
                primary_ = e.id;
                input.pointerX = e.x;
                input.pointerY = e.y;
                input.pointerDown = input.pressed = true;
                // The finger is already in fingers_, so a size below 2 means it is the only one
                // down.
                tap_.Press(e.x, e.y, fingers_.size() < 2, scene, shown);
            }
            break;
        case Pointer::Move:
            if (fingers_.count(e.id)) fingers_[e.id] = {e.x, e.y};
            // With no primary pointer, as when a mouse hovers, the position still follows the
            // move.
            if (e.id != primary_ && primary_ >= 0) break;
            // While two fingers pinch, the first finger's motion is not a drag.
            if (input.pointerDown && !input.pinching) {
                // Moves add up: 100 to 104 to 109 adds 9. The position below is updated during a
                // pinch too, so a drag that goes on afterwards does not start with a jump.
                input.dragX += e.x - input.pointerX;
                input.dragY += e.y - input.pointerY;
            }
            input.pointerX = e.x;
            input.pointerY = e.y;
            break;
        case Pointer::Up:
        case Pointer::Cancel:
            fingers_.erase(e.id);
            if (e.id == primary_) {
                // Another finger still down does not take over; the next Down becomes the primary
                // pointer.
                primary_ = -1;
                input.pointerX = e.x;
                input.pointerY = e.y;
                input.pointerDown = false;
                input.released = true;
                if (e.pointer == Pointer::Up) {
                    tap_.Release(e.x, e.y, scene, shown);
                } else {
                    tap_.Cancel();
                    scene.Hold(nullptr);
                }
            }
            break;
    }
    tap_.Fingers(fingers_, scene, input);
}

void WebInput::OnKey(const Event& e, Input& input) {
    switch (e.key) {
        case Key::Left:
            input.left = e.down;
            break;
        case Key::Right:
            input.right = e.down;
            break;
        case Key::Up:
            input.up = e.down;
            break;
        case Key::Down:
            input.down = e.down;
            break;
        case Key::Back:
            // Back is raised by the press and its key-up leaves it set, unlike the arrows, which
            // follow the key both ways.
            if (e.down) input.back = true;
            break;
    }
}
