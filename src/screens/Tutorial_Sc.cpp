#include "screens/Tutorial_Sc.h"

#include "platform/Scene.h"
#include "simulation/Undead_Creation_Sc.h"

void Tutorial_Sc::Created() {
    if (SceneObject* main = scene().Find("Main")) undeadArmy = main->Get<Undead_Creation_Sc>();
}

void Tutorial_Sc::SetPhase(bool up) {
    if (up) ++phase;
    if (phase == -1) phase = 0;
}
