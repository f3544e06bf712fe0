#pragma once

#include <string>

#include "platform/Component.h"

// Lets a button load any scene by name.
class LevelController : public ComponentOf<LevelController> {
public:
    void LoadScene(const std::string& sceneN);
};
