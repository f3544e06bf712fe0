/*
 * Starts a ripple when a solid collider enters and fades it frame by frame. Its state lives in the
 * material's parameters: TriggerEntered writes place, amplitude and radius, and PerFrame changes
 * the last two until the ripple is spent.
 */
#include "presentation/WaterBehaviour.h"

#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"

void WaterBehaviour::Created() {
    material_ = object().Get<Material>();
    amplitude_ = radius_ = nullptr;  // a copy looks its own material's up again
}

void WaterBehaviour::TriggerEntered(SceneObject& other) {
    const Collider* collider = other.Get<Collider>();
    if (!collider || collider->isTrigger || !material_) return;
    const Rigidbody* body = other.Get<Rigidbody>();
    Vec3 velocity = body ? body->velocity : Vec3{};
    Vec3 from = other.WorldPosition();
    // The ray follows the body's velocity from where it is now; without a hit there is no place to
    // ripple from.
    auto hit = Raycast(scene(), from, velocity, 1e6f, &other);
    if (!hit) return;
    material_->SetVector("_EffectPosition", {hit->point.x, hit->point.y, hit->point.z, 0});
    material_->SetFloat("_EffectAmplitude", effectAmplitude);
    material_->SetFloat("_EffectRadius", 0.5f);
    effectEnabled = true;
}

void WaterBehaviour::PerFrame() {
    if (!effectEnabled || !material_) return;
    if (!amplitude_) amplitude_ = &material_->Float("_EffectAmplitude");
    if (!radius_) radius_ = &material_->Float("_EffectRadius");
    float& amplitude = *amplitude_;
    float& radius = *radius_;
    // With the defaults, amplitude 2 becomes 1.96 after one frame and drops below 0.01 after 263.
    if (amplitude > 0.01f) {
        amplitude *= effectReduction;
        radius += effectSpread;
    } else {
        effectEnabled = false;
        amplitude = 0;
        radius = 0;
    }
}
