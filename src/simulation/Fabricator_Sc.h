#pragma once

#include "numbers/AlphabeticNotation.h"
#include "platform/DateTime.h"
#include "simulation/Undead_Creation_Sc.h"

class look_Sc;

// A fabricator: turns parts into walkers on its production timer.
class Fabricator_Sc : public ComponentOf<Fabricator_Sc> {
public:
    Undead_Creation_Sc* undeadArmy = nullptr;
    int level = 0;  // 0: locked
    int researchLvl = 0;
    int researchAds = -1;
    float speed = 1;  // seconds
    int type = 0;
    AlphabeticNotation releasePrice;
    AlphabeticNotation needs;
    AlphabeticNotation income;
    int multiplikator = 1;
    DateTime upgradeDatetime;  // end of this fabricator's running research
    look_Sc* look = nullptr;
    ArmourSet armour{};

    void CalculateIncome() {}
    void SetArmour() {}
};
