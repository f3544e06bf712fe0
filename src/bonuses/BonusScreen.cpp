/*
 * Finds the scene objects the bonus screens need by name and switches and labels their two panels,
 * passing over whatever the scene lacks.
 */
#include "bonuses/BonusScreen.h"

#include "platform/engine/Scene.h"
#include "screens/HUD_UI.h"
#include "simulation/Undead_Creation_Sc.h"

namespace bonus_screen {

namespace {
constexpr size_t kPanelLabel = 1;  // within either panel
}

// A link stays null when its object is missing, so callers test each one before use.
Links Find(Scene& scene) {
    Links links;
    if (SceneObject* o = scene.Find("Main")) links.game = o->Get<Undead_Creation_Sc>();
    if (SceneObject* o = scene.Find("Click Sound")) links.click = o->Get<AudioSource>();
    if (SceneObject* o = scene.Find("GUI")) links.hud = o->Get<HUD_UI>();
    return links;
}

// Any index other than the two panels hides both.
void ShowOnly(SceneObject& screen, size_t panel) {
    if (SceneObject* o = screen.Child(kResultPanel)) o->SetActive(panel == kResultPanel);
    if (SceneObject* o = screen.Child(kOfferPanel)) o->SetActive(panel == kOfferPanel);
}

void SetLabel(SceneObject& screen, size_t panel, const std::string& text) {
    if (SceneObject* o = screen.ChildAt({panel, kPanelLabel}))
        if (auto* label = o->Get<TextLabel>()) label->text = text;
}

}  // namespace bonus_screen
