#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Widgets.h"

// Moves its object by swipes of the first touch, within limits, and answers the Back key.
class TouchController : public ComponentOf<TouchController> {
public:
    float speed = 10;
    Toggle* Automove = nullptr;  // while on, the controller does nothing
    bool blockHorizontal = false;
    float maxDistanceX = 160;
    float minDistanceX = 0;
    float minDistanceY = -20;
    float maxDistanceY = 1.6f;
    Vec2 touchStartPosition;  // screen pixels, y up
    bool ignoreInput = false;

    bool IgnoreInput() const { return ignoreInput; }
    void IgnoreInput(bool value) { ignoreInput = value; }

    void PerFrame() override;

private:
    void Swipe(bool horizontalBlocked, bool verticalBlocked);
    void Move(Vec3 direction);
};
