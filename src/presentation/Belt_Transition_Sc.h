#pragma once

#include <array>

#include "platform/engine/Widgets.h"

// The conveyor belt: four segments scroll left and wrap around.
class Belt_Transition_Sc : public ComponentOf<Belt_Transition_Sc> {
public:
    float speed = 0.033f;  // seconds between steps
    std::array<SceneObject*, 4> belts{};
    double updateTime = 0;  // seconds, unscaled: last step

    void Created() override;
    void FirstFrame() override;
    void PerFrame() override;
};
