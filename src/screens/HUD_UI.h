#pragma once

#include "platform/engine/Widgets.h"
#include "screens/GuiScreens.h"

// The head-up display on "GUI", and the click lock that lets one screen open at a time.
//
// A new screen: which of the three ways to be modal it uses.
// - Always a Modal (platform/engine/Modal.h): the screen is a child of "GUI" with a Modal component
//   (`modal(...)` in tools/make_main_scene.py). That alone makes it modal to the player: the
//   window beneath is dimmed, every tap beneath it (screen or world) is swallowed, and the
//   camera stops scrolling. A screen that opens on its own, not from the player's tap (an offer
//   at start-up, a prompt), is a queued Modal: the ModalQueue on "GUI" holds it until the shown
//   one closes instead of opening it over it. A question asked inside a screen is a Modal
//   deeper down (it dims and blocks the screen beneath it; only "GUI"'s children queue).
// - Also the click lock (disableUIClick below) when the player opens the screen with a tap (a
//   head-up button, a fabricator, the gate, the bat): the opener does nothing while the lock
//   is set and sets it as it opens the screen; every way the screen closes clears it (Open
//   below does the opening half for the head-up buttons). It is the game's rule of one screen
//   at a time, and the tutorial's way to keep the player from opening any. A queued screen
//   does not set it.
// - The input gate, Undead_Creation_Sc::enableInput, belongs to the tutorial: a screen never
//   sets it. A screen the tutorial drives (the fabricator's, the deliveryman's) tests it in
//   each button that acts on the game, so the tutorial holds the player off and opens it only
//   around the calls it makes itself (Tutorial_Sc::WithInput); the other screens do not read
//   it. The camera does: it stands still while the gate is closed.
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
