#pragma once

#include "platform/engine/Widgets.h"

// The tutorial's pointer: blinks between its two frames and, when tapped, lets the
// tutorial perform its next step.
class Cursor_Sc : public ComponentOf<Cursor_Sc> {
public:
    double updateTime = 0;  // seconds, unscaled: last blink

    void Created() override;
    void PerFrame() override;
    void Tapped() override;
};
