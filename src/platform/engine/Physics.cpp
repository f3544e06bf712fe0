/*
 * Casts rays at collider boxes, and moves bodies and reports the triggers they run into. Both
 * treat a collider as an upright box centred on its object's world position, with z and rotation
 * left out. A body's frame goes in a fixed order: velocity, position, then overlaps at the new
 * place. touching_ holds the overlaps found before, so a contact that goes on is not reported
 * again.
 */
#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace {
// Slab test of a ray against an axis-aligned box; the entry distance, or none.
std::optional<float> Enter(Vec3 o, Vec3 d, float minX, float maxX, float minY, float maxY) {
    // tMin to tMax is the stretch of the ray inside the slabs so far. From (0, 0) along (1, 0), a
    // box with x 2 to 4 and y -1 to 1 gives 2. Starting at 0 rejects boxes behind the origin and
    // gives 0 from inside one.
    float tMin = 0, tMax = std::numeric_limits<float>::max();
    const float origin[2] = {o.x, o.y}, dir[2] = {d.x, d.y};
    const float lo[2] = {minX, minY}, hi[2] = {maxX, maxY};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to the slab has no crossing to divide for: it is inside all the way or
        // misses.
        if (dir[axis] == 0) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / dir[axis];
        float t2 = (hi[axis] - origin[axis]) / dir[axis];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}
}  // namespace

std::optional<RayHit> Raycast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance,
                              const SceneObject* ignore) {
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length == 0) return std::nullopt;
    // With a direction of length 1, the result of Enter is a distance in world units and can be
    // compared with maxDistance.
    Vec3 d{direction.x / length, direction.y / length, 0};
    std::optional<RayHit> best;
    for (SceneObject* o : scene.ColliderObjects()) {
        if (o == ignore || !o->ActiveInHierarchy()) continue;
        const Collider* c = o->Get<Collider>();
        if (!c || !c->enabled) continue;
        Vec3 centre = o->WorldPosition(), scale = o->WorldScale();
        // A mirrored object has a negative scale, which would swap the box's edges without fabs.
        float hw = std::fabs(c->width * scale.x) / 2, hh = std::fabs(c->height * scale.y) / 2;
        auto t = Enter(origin, d, centre.x - hw, centre.x + hw, centre.y - hh, centre.y + hh);
        // Of two boxes at the same distance, the one earlier in the scene's list stays the hit.
        if (!t || *t > maxDistance || (best && *t >= best->distance)) continue;
        best = RayHit{o, {origin.x + d.x * *t, origin.y + d.y * *t, origin.z}, *t};
    }
    return best;
}

namespace {
struct Box {
    float minX, maxX, minY, maxY;
};
std::optional<Box> BoxOf(const SceneObject& o, const Collider* c) {
    if (!c || !c->enabled) return std::nullopt;
    Vec3 centre = o.WorldPosition(), scale = o.WorldScale();
    float hw = std::fabs(c->width * scale.x) / 2, hh = std::fabs(c->height * scale.y) / 2;
    return Box{centre.x - hw, centre.x + hw, centre.y - hh, centre.y + hh};
}
bool Overlap(const Box& a, const Box& b) {
    // Edges count, so boxes that merely touch overlap.
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}
}  // namespace

const std::vector<Rigidbody::Candidate>& Rigidbody::CandidatesNow() {
    const Scene& s = scene();
    std::vector<Candidate>& list = candidates_.list;
    if (!candidates_.found || candidates_.changes != s.ColliderChanges()) {
        list.clear();
        for (SceneObject* o : s.ColliderObjects()) list.push_back({o, o->Get<Collider>()});
        candidates_.changes = s.ColliderChanges();
        candidates_.found = true;
    }
    return list;
}

void Rigidbody::PerFrame() {
    if (!simulated) return;
    float dt = runtime().clock.DeltaTime();
    // Velocity changes before the move, so this frame already falls with the new speed: from rest
    // with gravity 10 and a step of 0.1, velocity becomes -1 and the body drops 0.1.
    velocity.y -= gravity * dt;
    SceneObject& self = object();
    self.SetWorldPosition(self.WorldPosition() + velocity * dt);
    if (!candidates_.mine) candidates_.mine = self.Get<Collider>();
    auto mine = BoxOf(self, candidates_.mine);
    if (!mine) return;
    std::vector<SceneObject*>& now = nowTouching_;
    now.clear();
    // The hooks below may add objects with colliders: the walk is over the list as it was
    // (a list taken again only at the next frame's start).
    for (const Candidate& candidate : CandidatesNow()) {
        SceneObject* o = candidate.object;
        if (o == &self || !o->ActiveInHierarchy()) continue;
        const Collider* c = candidate.collider;
        if (!c || !c->isTrigger) continue;
        auto theirs = BoxOf(*o, c);
        if (!theirs || !Overlap(*mine, *theirs)) continue;
        // Noted before the check below, so that a lasting overlap is still known next frame.
        now.push_back(o);
        if (std::find(touching_.begin(), touching_.end(), o) != touching_.end()) continue;
        for (const auto& component : o->Components()) component->TriggerEntered(self);
        for (const auto& component : self.Components()) component->TriggerEntered(*o);
    }
    // A trigger left behind is missing from the new list, so touching it again is reported again.
    // Swapping also keeps both vectors' storage for reuse.
    touching_.swap(now);
}
