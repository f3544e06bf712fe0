/*
 * Keeps a walker's pool informed as its object is switched on and off, and dresses and animates
 * its rig.
 */
#include "simulation/Undead_Sc.h"

#include "platform/engine/SceneObject.h"
#include "simulation/ObjectPool.h"

void Undead_Sc::Created() {
    model = object().Get<CharacterRig>();
    pool_ = nullptr;  // a copy of a pooled walker is not in the pool until it joins
    poolSlot_ = -1;
}

void Undead_Sc::Activated() {
    state = 0;
    if (pool_) pool_->Taken(poolSlot_);
}

void Undead_Sc::Deactivated() {
    // A walker whose own active flag is still set keeps its slot.
    if (pool_ && !object().ActiveSelf()) pool_->Returned(poolSlot_);
}

void Undead_Sc::ArmourUp(const ArmourSet& armour) {
    if (!model) return;
    // Entries 0 to 11 are armour, 12 the helmet, 13 the weapon; Rebuild follows once all are set.
    for (size_t i = 0; i < 12; ++i) model->armour[i] = armour[i];
    model->helmet = armour[12];
    model->primaryMeleeWeapon = armour[13];
    model->Rebuild();
}

void Undead_Sc::StartStandingAnimation() {
    // Standing is just a disabled animator, so StartWalkAnimation has to enable it again.
    if (Animator* a = object().Get<Animator>()) a->enabled = false;
}

void Undead_Sc::StartWalkAnimation() {
    if (Animator* a = object().Get<Animator>()) {
        a->enabled = true;
        a->SetBool("Walk", true);
    }
}
