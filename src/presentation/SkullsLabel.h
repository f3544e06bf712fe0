#pragma once

#include "platform/engine/Widgets.h"

class Undead_Creation_Sc;

// Keeps the head-up display's skull count in step with the controller's balance.
class SkullsLabel : public ComponentOf<SkullsLabel> {
public:
    void Created() override;
    void PerFrame() override;

private:
    Undead_Creation_Sc* game_ = nullptr;
    TextLabel* label_ = nullptr;
    int shown_ = -1;
};
