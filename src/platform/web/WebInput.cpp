#include "platform/web/WebInput.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/Overlays.h"
#include "platform/Scene.h"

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
    queue_.clear();
    fingers_.clear();
    primary_ = -1;
    pressLive_ = false;
    input.pointerDown = input.pinching = false;
    input.left = input.right = input.up = input.down = false;
    input.touches = 0;
    input.pinchDistance = 0;
}

void WebInput::Press(float x, float y, Scene& scene, const DrawList& shown) {
    HitResult hit = shown.HitTest(x, y);
    pressTarget_ = hit.target;
    pressAction_ = hit.action;
    pressUi_ = hit.ui;
    pressLive_ =
        (hit.target != nullptr || hit.action != OverlayAction::None) && fingers_.size() < 2;
    pressX_ = x;
    pressY_ = y;
    scene.Hold(pressLive_ ? hit.target : nullptr);
}

void WebInput::Lift(float x, float y, Scene& scene, const DrawList& shown) {
    scene.Hold(nullptr);
    if (!pressLive_) return;
    pressLive_ = false;
    if (!pressUi_ && std::hypot(x - pressX_, y - pressY_) > kWorldTapSlop) return;
    // Looked up again in the frame now shown, so an object gone since the press is not tapped.
    HitResult hit = shown.HitTest(x, y);
    if (pressAction_ != OverlayAction::None) {
        if (hit.action == pressAction_) Overlays::Perform(hit.action, scene.runtime());
        return;
    }
    if (hit.target && hit.target == pressTarget_) scene.Tap(*hit.target);
}

void WebInput::Fingers(Scene& scene, Input& input) {
    input.touches = static_cast<int>(fingers_.size());
    if (fingers_.size() < 2) {
        input.pinching = false;
        input.pinchDistance = 0;
        return;
    }
    pressLive_ = false;  // a second finger makes it a pinch, not a tap
    scene.Hold(nullptr);
    auto a = fingers_.begin()->second, b = std::next(fingers_.begin())->second;
    float d = std::hypot(a.first - b.first, a.second - b.second);
    if (input.pinching) input.pinchDelta += d - input.pinchDistance;
    input.pinchDistance = d;
    input.pinching = true;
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
                Press(e.x, e.y, scene, shown);
            }
            break;
        case Pointer::Move:
            if (fingers_.count(e.id)) fingers_[e.id] = {e.x, e.y};
            if (e.id != primary_ && primary_ >= 0) break;
            // While two fingers pinch, the first finger's motion is not a drag.
            if (input.pointerDown && !input.pinching) {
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
                primary_ = -1;
                input.pointerX = e.x;
                input.pointerY = e.y;
                input.pointerDown = false;
                input.released = true;
                if (e.pointer == Pointer::Up) {
                    Lift(e.x, e.y, scene, shown);
                } else {
                    pressLive_ = false;
                    scene.Hold(nullptr);
                }
            }
            break;
    }
    Fingers(scene, input);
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
            if (e.down) input.back = true;
            break;
    }
}
