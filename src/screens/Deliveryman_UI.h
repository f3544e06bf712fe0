#pragma once

#include "platform/engine/Widgets.h"

class Deliveryman_Sc;
class Undead_Creation_Sc;
class HUD_UI;

// On "Deliveryman Gate": the first tap hires the deliveryman, later taps open his
// screen (GuiScreen::DeliverymanScreen), where levels are bought.
class Deliveryman_UI : public ComponentOf<Deliveryman_UI> {
public:
    Deliveryman_Sc* deliveryman = nullptr;
    SceneObject* deliveryUI = nullptr;
    Undead_Creation_Sc* undeadArmy = nullptr;
    double updateTime = 0;  // seconds, unscaled: last refresh of the price colour

    void Created() override;
    void PerFrame() override;
    void Tapped() override;

    void SetValues();
    void BuyOne();
    void SetMultiplikator(int value);
    void Exit();

    static constexpr Color32 kAffordable{255, 255, 255, 255};
    static constexpr Color32 kTooDear{255, 46, 0, 255};
    static constexpr const char* kMaxLevelText = "Max. Lvl.";  // the price label at the top

private:
    TextLabel* Text(std::initializer_list<size_t> path) const;
    void ColourPrice();
    void Click();

    HUD_UI* hud_ = nullptr;
    AudioSource* click_ = nullptr;
};
