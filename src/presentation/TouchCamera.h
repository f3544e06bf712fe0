#pragma once

#include "presentation/MainCamera_SK.h"

// Pans the view in both axes with one finger, with inertia, and zooms with two.
class TouchCamera : public ComponentOf<TouchCamera, MainCamera_SK> {
public:
    Vec3 pointerPosFirst;     // not read by the step
    float pointerDeltaX = 0;  // not read by the step
    int count = 0;            // not read by the step

    void camMovementTask() override;
    void zoom(Vec3 /*vec*/) override {}

private:
    void Pinch();
    void Pan();
    void Glide();
};
