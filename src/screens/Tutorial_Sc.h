#pragma once

#include "platform/Widgets.h"

class Undead_Creation_Sc;

// The scripted tutorial on "GUI" child 7: phases 0 to 28, 29 and above when it is over.
class Tutorial_Sc : public ComponentOf<Tutorial_Sc> {
public:
    Undead_Creation_Sc* undeadArmy = nullptr;
    int phase = -1;  // -1: a new game, no phase entered yet

    void Created() override;
    // Moves on one phase when up, then performs the actions of the phase now current.
    void SetPhase(bool up);
};
