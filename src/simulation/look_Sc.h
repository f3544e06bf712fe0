#pragma once

#include "platform/CharacterRig.h"

// The appearance generator of a fabricator's walkers.
class look_Sc : public ComponentOf<look_Sc> {
public:
    void SetLook(int /*type*/) {}
    void CreateUndeadLook(CharacterRig& rig) { rig.Rebuild(); }
};
