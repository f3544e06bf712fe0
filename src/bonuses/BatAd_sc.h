#pragma once

#include "platform/engine/Widgets.h"

class HUD_UI;
class Undead_Creation_Sc;

// The bat on "Main Camera" child 0: flies between two fixed points on its own tick and,
// when tapped, opens the bat reward screen (GuiScreen::BatScreen). It hides itself when it
// leaves and asks the controller to bring it back 3 minutes later.
class BatAd_sc : public ComponentOf<BatAd_sc> {
public:
    static constexpr Vec3 kLeftPoint{-11.02f, 0.38f, 9.42f};
    static constexpr Vec3 kRightPoint{10.89f, 0.38f, 9.42f};

    Undead_Creation_Sc* undeadArmy = nullptr;
    Vec3 targetlocation;
    int state = 0;          // 0, 1: legs of the first flight; 2: the last leg
    double updateTime = 0;  // seconds, unscaled: last flight tick

    void Activated() override;
    void FirstFrame() override;
    void PerFrame() override;
    void Tapped() override;

private:
    void LookUp();
    void Target(Vec3 point);
    void StartOver();
    void Leave();

    bool lookedUp_ = false;
    HUD_UI* hud_ = nullptr;
    SceneObject* rewardScreen_ = nullptr;
};
