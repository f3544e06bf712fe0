/*
 * Opens one of three child screens of the display. The lock is tested first and set last, so
 * further presses do nothing until some other code, such as a closing screen, clears it.
 */
#include "screens/HUD_UI.h"

#include "platform/Scene.h"

namespace {
constexpr size_t kAdsScreen = 3;
constexpr size_t kShopScreen = 4;
constexpr size_t kSettingsScreen = 5;
}  // namespace

void HUD_UI::Created() {
    if (SceneObject* o = scene().Find("Click Sound")) clickSound_ = o->Get<AudioSource>();
}

void HUD_UI::OpenAdsUI() {
    Open(kAdsScreen);
}
void HUD_UI::OpenShopUI() {
    Open(kShopScreen);
}
void HUD_UI::OpenSettingsUI() {
    Open(kSettingsScreen);
}

void HUD_UI::Open(size_t child) {
    if (disableUIClick) return;
    if (clickSound_) clickSound_->Play();
    if (SceneObject* screen = object().Child(child)) screen->SetActive(true);
    disableUIClick = true;
}
