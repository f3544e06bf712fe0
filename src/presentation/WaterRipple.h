#pragma once

#include <array>

#include "platform/Widgets.h"

class Material;

// Draws the water's ripple: the ring sits where the parent's material says the last drop
// struck, grows with its radius and fades with its amplitude.
class WaterRipple : public ComponentOf<WaterRipple> {
public:
    void Created() override;
    void LatePerFrame() override;

private:
    // The material's parameters, kept once found: the ring reads them every frame.
    template <class T>
    T Read(const T*& place, const char* name) const;

    Material* material_ = nullptr;
    const float* amplitude_ = nullptr;
    const float* radius_ = nullptr;
    const std::array<float, 4>* position_ = nullptr;
    SpriteRenderer* ring_ = nullptr;
    float fullAmplitude_ = 1;
};
