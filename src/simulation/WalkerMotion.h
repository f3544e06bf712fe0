#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

// What the movement tick reads and writes of one walker: its object's local position and
// scale, and the target and speed of its stretch (the Undead_Sc's, which the route sets and
// the tick only reads).
struct WalkerMotion {
    Vec3 position;
    Vec3 scale;
    Vec3 target;
    float speed = 0;
    SceneObject* object = nullptr;  // the walker's, written back by ArmyMotion::WriteBack
};

// The army's motion, packed field by field in the army's order, so that the tick streams
// through it and moves four walkers at a time.
class ArmyMotion {
public:
    size_t Size() const { return object_.size(); }
    WalkerMotion Get(size_t i) const {
        return {{px_[i], py_[i], pz_[i]},
                {sx_[i], sy_[i], sz_[i]},
                {tx_[i], ty_[i], tz_[i]},
                speed_[i],
                object_[i]};
    }
    // Sets place i; i == Size() appends.
    void Put(size_t i, const WalkerMotion& m) {
        if (i == Size()) Append();
        px_[i] = m.position.x, py_[i] = m.position.y, pz_[i] = m.position.z;
        sx_[i] = m.scale.x, sy_[i] = m.scale.y, sz_[i] = m.scale.z;
        tx_[i] = m.target.x, ty_[i] = m.target.y, tz_[i] = m.target.z;
        speed_[i] = m.speed;
        object_[i] = m.object;
    }
    void Erase(size_t i);
    void Truncate(size_t n);
    void Clear() { Truncate(0); }
    SceneObject* Object(size_t i) const { return object_[i]; }
    // Writes place i's position and scale to its object.
    void WriteBack(size_t i) const;

    // Moves walkers from place `from` toward their targets, four at a time, as
    // Vec3::MoveTowards moves each, and puts them from place `to` on (to <= from). Stops
    // before `end`, and before a four in which a walker is still growing (scale.x below
    // `grown`) or comes nearer its target than the squared distance `arrival`: those are left
    // as they are. Answers how many it moved, a multiple of four.
    size_t MoveRun(size_t from, size_t to, size_t end, float grown, float arrival);

private:
    void Append();

    // One array per field: position, scale, target, then speed and the object.
    std::vector<float> px_, py_, pz_, sx_, sy_, sz_, tx_, ty_, tz_, speed_;
    std::vector<SceneObject*> object_;
};
