#pragma once

#include <vector>

#include "platform/engine/Widgets.h"

// A drop-down that picks the full-screen vignette (an empty entry shows none).
class VignettesUI : public ComponentOf<VignettesUI> {
public:
    Dropdown* switcher = nullptr;
    Image* image = nullptr;
    std::vector<Sprite> options;

    void FirstFrame() override;
    void OnChange(int index);
};
