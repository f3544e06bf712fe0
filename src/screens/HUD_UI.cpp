/*
 * Opens screens from the head-up buttons through one shared Open, which refuses while the click
 * lock is set and sets it afterwards.
 */
#include "screens/HUD_UI.h"

#include "platform/engine/Scene.h"
#include "screens/GuiScreens.h"

void HUD_UI::Created() {
    if (SceneObject* o = scene().Find("Click Sound")) clickSound_ = o->Get<AudioSource>();
}

void HUD_UI::OpenAdsUI() {
    Open(GuiScreen::AdsScreen);
}
void HUD_UI::OpenShopUI() {
    Open(GuiScreen::ShopScreen);
}
void HUD_UI::OpenSettingsUI() {
    Open(GuiScreen::SettingsScreen);
}

void HUD_UI::Open(GuiScreen screen) {
    if (disableUIClick) return;
    if (clickSound_) clickSound_->Play();
    // Screens are looked up as children of this component's own object.
    if (SceneObject* o = GuiChild(object(), screen)) o->SetActive(true);
    disableUIClick = true;
}
