#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Collider;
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
    // The scene's objects with colliders, each with its first Collider, which stays its first
    // while the object lives (components leave only with their object). Taken again whenever
    // the scene's list changes. A copy takes its own.
    struct Candidate {
        SceneObject* object;
        const Collider* collider;
    };
    struct Candidates {
        std::vector<Candidate> list;
        std::uint64_t changes = 0;  // the scene's ColliderChanges when the list was taken
        bool found = false;
        const Collider* mine = nullptr;  // the body's own, once it has one
        Candidates() = default;
        Candidates(const Candidates&) {}
        Candidates& operator=(const Candidates&) {
            list.clear();
            found = false;
            mine = nullptr;
            return *this;
        }
    };
    const std::vector<Candidate>& CandidatesNow();

    std::vector<SceneObject*> touching_;
    std::vector<SceneObject*> nowTouching_;  // this frame's, swapped with touching_ at the end
    Candidates candidates_;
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
