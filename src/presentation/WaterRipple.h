#pragma once

#include <array>
#include <vector>

#include "platform/engine/Widgets.h"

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
    T Read(const T*& place, const char* name) const {
        if (!place) Find(place, name);
        return place ? *place : T{};
    }
    void Find(const float*& place, const char* name) const;
    void Find(const std::array<float, 4>*& place, const char* name) const;
    void Place(float x, float y);

    // What the ring's last placing started from (the spot, its own local position, its parents'
    // transforms, bit for bit) and the local position it wrote.
    struct Transform {
        Vec3 position;
        Rotation rotation;
        Vec3 scale;
    };
    struct Placed {
        bool valid = false;
        float x = 0, y = 0;
        Vec3 before, after;  // the ring's local position
        std::vector<Transform> parents;
    };

    Material* material_ = nullptr;
    const float* amplitude_ = nullptr;
    const float* radius_ = nullptr;
    const std::array<float, 4>* position_ = nullptr;
    SpriteRenderer* ring_ = nullptr;
    float fullAmplitude_ = 1;
    Placed placed_;
};
