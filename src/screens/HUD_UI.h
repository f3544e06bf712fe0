#pragma once

#include "platform/Widgets.h"
#include "screens/GuiScreens.h"

// The head-up display on "GUI", and the click lock that lets one screen open at a time.
class HUD_UI : public ComponentOf<HUD_UI> {
public:
    // The click lock: true while a screen or a tutorial step owns the user interface.
    // Whoever clears it frees the interface for everybody; there is no owner record.
    bool disableUIClick = false;

    void Created() override;

    // The head-up buttons: the income-boost ads, shop and settings screens.
    // Ignored while the lock is set; otherwise click, show the screen, set the lock.
    void OpenAdsUI();
    void OpenShopUI();
    void OpenSettingsUI();

private:
    void Open(GuiScreen screen);

    AudioSource* clickSound_ = nullptr;  // on "Click Sound"
};
