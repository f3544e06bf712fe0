#pragma once

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Scene;
class SceneObject;

// A moving body: moves by its velocity (world units per second) every frame, falls by its
// gravity, and tells trigger colliders it starts to overlap (TriggerEntered on both sides).
// Looks at the scene's objects with colliders only (Scene::ColliderObjects).
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    Vec3 velocity;
    float gravity = 0;  // world units per second squared, downwards
    bool simulated = true;

    void PerFrame() override;

private:
    std::vector<SceneObject*> touching_;
    std::vector<SceneObject*> nowTouching_;  // this frame's, swapped with touching_ at the end
    std::vector<SceneObject*> candidates_;   // this frame's objects with colliders
};

struct RayHit {
    SceneObject* object = nullptr;
    Vec3 point;
    float distance = 0;
};

// Rays in the plane of the screen (x, y) against the boxes of active colliders, triggers
// included. A box that holds the ray's origin is hit at the origin. The object the ray
// starts from can be left out.
std::optional<RayHit> Raycast(const Scene& scene, Vec3 origin, Vec3 direction,
                              float maxDistance = 1e6f, const SceneObject* ignore = nullptr);
