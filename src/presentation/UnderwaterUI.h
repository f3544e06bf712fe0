#pragma once

#include <vector>

#include "platform/engine/Widgets.h"

// A drop-down that switches between water variants (objects; an empty entry shows none).
class UnderwaterUI : public ComponentOf<UnderwaterUI> {
public:
    Dropdown* waterSwitch = nullptr;
    std::vector<SceneObject*> options;

    void FirstFrame() override;
    void OnChange(int index);
};
