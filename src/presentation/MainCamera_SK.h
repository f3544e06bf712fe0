#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// Base of the camera controllers: runs the movement step on a fixed tick of unscaled time.
// Subclasses override Clone so that copies keep their own type.
class MainCamera_SK : public ComponentOf<MainCamera_SK> {
public:
    Vec3 movementVector;
    float keySpeed = 5;
    float mouseSpeed = 0.7f;
    float velocityX = 0;
    float velocityY = 0;
    int camSpeed = 6;  // speed ÷ camSpeed = distance per tick
    float ZoomAmount = 0;
    float zoomAmount = 0;
    float MaxToClamp = 10;
    float ROTSpeed = 10;
    Vec3 xVec, yVec, zVec;  // the position written by the last move of each axis
    double time = 0;        // unscaled seconds of the last tick

    static constexpr float kTick = 0.033f;

    void Created() override;
    void FirstFrame() override;
    void PerFrame() override;

    virtual void camMovementTask() {}
    virtual void zoom(Vec3 /*vec*/) {}
};
