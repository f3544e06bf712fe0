#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Widgets.h"

class Rigidbody;

// A drop that falls from where it starts (its Rigidbody does the falling), splashes into the
// first trigger it enters, and after a random pause falls again from the start.
class WaterDrip : public ComponentOf<WaterDrip> {
public:
    float minDelay = 2, maxDelay = 5;  // seconds between a splash and the next drop
    float maxFall = 6;                 // seconds; a drop that meets nothing starts over

    void Created() override;
    void PerFrame() override;
    void TriggerEntered(SceneObject& other) override;

    bool Falling() const { return falling_; }

private:
    void Wait();

    Rigidbody* body_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
    Vec3 start_;
    bool falling_ = true;
    float since_ = 0;  // seconds since the drop fell or splashed
    float pause_ = 0;
};
