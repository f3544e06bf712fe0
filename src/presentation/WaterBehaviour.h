#pragma once

#include "platform/engine/Material.h"
#include "platform/engine/Widgets.h"

// A ripple on the water where a moving body strikes it, fading out.
class WaterBehaviour : public ComponentOf<WaterBehaviour> {
public:
    float effectAmplitude = 2;
    float effectReduction = 0.98f;
    float effectSpread = 0.1f;
    bool effectEnabled = false;
    float effectStart = 0;  // kept for the scene; not read

    void Created() override;
    void PerFrame() override;
    void TriggerEntered(SceneObject& other) override;

private:
    Material* material_ = nullptr;  // the water sprite's shared material
    // The ripple's parameters in the material, kept once made: the fade reads them every frame.
    float* amplitude_ = nullptr;
    float* radius_ = nullptr;
};
