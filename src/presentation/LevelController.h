#pragma once

#include <string>

#include "platform/engine/Component.h"

// Lets a button load any scene by name.
class LevelController : public ComponentOf<LevelController> {
public:
    void LoadScene(const std::string& sceneN);
};
