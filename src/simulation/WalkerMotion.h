#pragma once

#include "platform/Math.h"
#include "platform/SceneObject.h"

// What the movement tick reads and writes of one walker, packed so that the tick streams
// through the army instead of chasing each walker's component and object: its object's local
// position and scale, and the target and speed of its stretch (the Undead_Sc's, which the
// route sets and the tick only reads).
struct WalkerMotion {
    Vec3 position;
    Vec3 scale;
    Vec3 target;
    float speed = 0;
    SceneObject* object = nullptr;  // the walker's, written back by WriteBack

    void WriteBack() const {
        object->localPosition = position;
        object->localScale = scale;
    }
};
