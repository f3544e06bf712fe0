#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

class Scene;
class SceneObject;

// A moving body: its velocity in world units per second (set by whoever moves it).
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    Vec3 velocity;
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
