#pragma once

#include "platform/Widgets.h"

// The settings screen on "GUI" child 5: music, sound and the army limit.
class Settings_UI_Sc : public ComponentOf<Settings_UI_Sc> {
public:
    bool musicOn = true;
    bool soundOn = true;
    int maxZombies = 50;  // the most walkers under way at once

    void LoadSettings();
};
