#pragma once

#include "numbers/AlphabeticNotation.h"
#include "platform/engine/CharacterRig.h"
#include "platform/engine/Math.h"
#include "simulation/Undead_Creation_Sc.h"

class ObjectPool;

// One walker: its route state, target and the income it carries. While it is in the army,
// the movement tick moves it in the army's packed state: its object's position and scale are
// those of the last Army::WriteBack (or of its last arrival).
class Undead_Sc : public ComponentOf<Undead_Sc> {
public:
    int state = 0;  // route state 0 to 5
    Vec3 targetLocation;
    int type = 0;
    float speed = 0;  // world units per movement tick
    AlphabeticNotation income{1.0};
    CharacterRig* model = nullptr;

    void Created() override;
    void Activated() override;
    void Deactivated() override;
    // Called by the pool that made this walker's object: it is told of every change.
    void JoinPool(ObjectPool& pool, int slot) {
        pool_ = &pool;
        poolSlot_ = slot;
    }

    void ArmourUp(const ArmourSet& armour);
    void StartStandingAnimation();
    void StartWalkAnimation();

private:
    ObjectPool* pool_ = nullptr;  // the pool this object belongs to, none for a template
    int poolSlot_ = -1;           // its index in the pool's pooledObjects
};
