/*
 * Passes the scene name unchanged to the runtime's scene loader.
 */
#include "presentation/LevelController.h"

#include "platform/Runtime.h"

void LevelController::LoadScene(const std::string& sceneN) {
    runtime().scenes.LoadScene(sceneN);
}
