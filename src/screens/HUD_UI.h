#pragma once

#include "platform/Widgets.h"

// The head-up display on "GUI", and the click lock that lets one screen open at a time.
class HUD_UI : public ComponentOf<HUD_UI> {
public:
    bool disableUIClick = false;
};
