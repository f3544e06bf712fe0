#pragma once

#include <string>

#include "bonuses/RewardedVideoLink.h"
#include "numbers/AlphabeticNotation.h"
#include "platform/engine/Widgets.h"

class HUD_UI;
class Undead_Creation_Sc;

// The bat reward screen on GuiScreen::BatScreen: 500 seconds of the income rate for a video.
// Children: 0 the offer panel (label at child 1), 1 the result panel (label at child 1).
class Bat_Ads_UI_Sc : public ComponentOf<Bat_Ads_UI_Sc>, public IRewardedVideoListener {
public:
    static constexpr int kTag = 2;  // the controller's `ad` while our video plays
    static constexpr double kRewardSeconds = 500;

    Undead_Creation_Sc* undeadArmy = nullptr;
    std::string gameId;  // empty: the advertising service's configured id
    std::string myPlacementId = "rewardedVideo";
    bool testMode = false;
    AlphabeticNotation rewardIncome;  // fixed each time the screen opens

    void Activated() override;
    void Destroyed() override;

    void ShowRewardedVideo();
    void Exit();

    void Finished(const std::string& placementId, ShowResult result) override;

private:
    void Join();

    bool joined_ = false;
    AudioSource* click_ = nullptr;
    HUD_UI* hud_ = nullptr;
    RewardedVideoLink video_;
};
