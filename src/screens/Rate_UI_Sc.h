#pragma once

#include <string>

#include "platform/engine/Widgets.h"

class Undead_Creation_Sc;

// The rating prompt on GuiScreen::RatingPrompt, shown by the game controller at start-up while the
// player has not rated and the tutorial is in phase 28 or later.
// Children: 0 the question panel (its child 2 is the price label), 1 the thank-you panel.
class Rate_UI_Sc : public ComponentOf<Rate_UI_Sc> {
public:
    bool rate = false;         // the player followed the link this run; not saved
    std::string storePageUrl;  // the game's store page, set by the scene

    void Created() override;
    // Keeps the price label on the store's localized price of the 800-skull pack.
    void PerFrame() override;
    // Back from the store page: thanks the player and grants the reward.
    void FocusChanged(bool focused) override;

    void DoIt();  // the rate button
    void No();    // the decline button
    void Exit();  // the close button of the thank-you panel

private:
    void Hide();

    Undead_Creation_Sc* controller_ = nullptr;  // on "Main"
    TextLabel* priceLabel_ = nullptr;
};
