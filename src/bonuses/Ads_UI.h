#pragma once

#include <string>

#include "bonuses/RewardedVideoLink.h"
#include "persistence/SaveBounds.h"
#include "platform/engine/Widgets.h"

class HUD_UI;
class Undead_Creation_Sc;

// The income-boost screen on GuiScreen::AdsScreen: each video watched to the end adds an hour of
// double income, up to `max` minutes. Children: 2 the bar (its child 2 the marker),
// 3 the remaining-time label, 4 the watch button.
class Ads_UI : public ComponentOf<Ads_UI>, public IRewardedVideoListener {
public:
    static constexpr int kTag = 1;  // the controller's `ad` while our video plays

    int max = SaveBounds::kMaxBoostMinutes;  // minutes; the bar spans 0 to max
    SceneObject* maker = nullptr;
    TextLabel* timerText = nullptr;
    Undead_Creation_Sc* undeadArmy = nullptr;
    std::string gameId;  // empty: the advertising service's configured id
    std::string myPlacementId = "rewardedVideo";
    bool testMode = false;
    double updateTime = 0;  // seconds, unscaled: last refresh tick

    void Activated() override;
    void FirstFrame() override;
    void PerFrame() override;
    void Destroyed() override;

    void CalculateSlider();
    void ShowRewardedVideo();
    void Exit();

    void Finished(const std::string& placementId, ShowResult result) override;

private:
    void LookUp();
    double MinutesLeft() const;
    bool RoomForAnotherHour() const;

    bool lookedUp_ = false;
    SceneObject* watchButton_ = nullptr;
    AudioSource* click_ = nullptr;
    HUD_UI* hud_ = nullptr;
    RewardedVideoLink video_;
};
