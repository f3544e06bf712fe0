/*
 * Turns a press and its release into at most one tap, on a scene object or an overlay button, and
 * two fingers into a pinch. Press stores what was hit; Release tests the shown frame again and
 * acts only if both hits agree. A pinch cancels the press.
 */
#include "platform/ui/TapGesture.h"

#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Overlays.h"

void TapGesture::Press(float x, float y, bool alone, Scene& scene, const DrawList& shown) {
    HitResult hit = shown.HitTest(x, y);
    target_ = hit.target;
    action_ = hit.action;
    ui_ = hit.ui;
    live_ = (hit.target != nullptr || hit.action != OverlayAction::None) && alone;
    x_ = x;
    y_ = y;
    scene.Hold(live_ ? hit.target : nullptr);
}

void TapGesture::Release(float x, float y, Scene& scene, const DrawList& shown) {
    scene.Hold(nullptr);
    if (!live_) return;
    live_ = false;
    // Only world presses are bound by distance: moving 9 by 12 pixels makes 15, over the limit.
    if (!ui_ && std::hypot(x - x_, y - y_) > kWorldTapSlop) return;
    // Looked up again in the frame now shown, so an object gone since the press is not tapped.
    HitResult hit = shown.HitTest(x, y);
    if (action_ != OverlayAction::None) {
        if (hit.action == action_) Overlays::Perform(hit.action, scene.runtime());
        return;
    }
    if (hit.target && hit.target == target_) scene.Tap(*hit.target);
}

void TapGesture::Fingers(size_t count, const Point* a, const Point* b, Scene& scene, Input& input) {
    input.touches = static_cast<int>(count);
    if (!a || !b) {
        input.pinching = false;
        input.pinchDistance = 0;
        return;
    }
    Cancel();
    scene.Hold(nullptr);
    float d = std::hypot(a->first - b->first, a->second - b->second);
    // The first pinch call only sets the baseline; going from 100 to 130 later adds 30.
    if (input.pinching) input.pinchDelta += d - input.pinchDistance;
    input.pinchDistance = d;
    input.pinching = true;
}
