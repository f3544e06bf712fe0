#include "simulation/Undead_Sc.h"

#include "platform/SceneObject.h"

void Undead_Sc::Created() {
    model = object().Get<CharacterRig>();
}

void Undead_Sc::ArmourUp(const ArmourSet& armour) {
    if (!model) return;
    for (size_t i = 0; i < 12; ++i) model->armour[i] = armour[i];
    model->helmet = armour[12];
    model->primaryMeleeWeapon = armour[13];
    model->Rebuild();
}

void Undead_Sc::StartStandingAnimation() {
    if (Animator* a = object().Get<Animator>()) a->enabled = false;
}

void Undead_Sc::StartWalkAnimation() {
    if (Animator* a = object().Get<Animator>()) {
        a->enabled = true;
        a->SetBool("Walk", true);
    }
}
