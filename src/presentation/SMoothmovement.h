#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

// Trails player in x and y with critically damped smoothing; z stays.
class SMoothmovement : public ComponentOf<SMoothmovement> {
public:
    Vec2 velocity;  // smoothing state per axis
    float smoothTimeX = 0;
    SceneObject* player = nullptr;

    void Created() override;
    void LatePerFrame() override;
};
