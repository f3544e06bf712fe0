#pragma once

#include "platform/Widgets.h"

class Material;

// Draws the water's ripple: the ring sits where the parent's material says the last drop
// struck, grows with its radius and fades with its amplitude.
class WaterRipple : public ComponentOf<WaterRipple> {
public:
    void Created() override;
    void LatePerFrame() override;

private:
    Material* material_ = nullptr;
    SpriteRenderer* ring_ = nullptr;
    float fullAmplitude_ = 1;
};
