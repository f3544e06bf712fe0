#pragma once

#include <cstddef>
#include <string>

class AudioSource;
class HUD_UI;
class Scene;
class SceneObject;
class Undead_Creation_Sc;

// What the bonus screens share besides the video service.
namespace bonus_screen {

// Looked up once by each screen: the controller, the click sound and the HUD's click lock.
struct Links {
    Undead_Creation_Sc* game = nullptr;
    AudioSource* click = nullptr;
    HUD_UI* hud = nullptr;
};
Links Find(Scene& scene);

// Screens of two panels: the offer (child 0) and the result (child 1), each with its label
// at child 1.
inline constexpr size_t kOfferPanel = 0;
inline constexpr size_t kResultPanel = 1;
void ShowOnly(SceneObject& screen, size_t panel);
void SetLabel(SceneObject& screen, size_t panel, const std::string& text);

}  // namespace bonus_screen
