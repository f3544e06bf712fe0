#pragma once

#include <string>

#include "bonuses/RewardedVideoLink.h"
#include "numbers/AlphabeticNotation.h"
#include "platform/engine/Widgets.h"

class HUD_UI;
class Undead_Creation_Sc;

// The offline income screen on GuiScreen::OfflineIncomeScreen: the income earned while away,
// collected once, or three times after a video. Children: 0 the offer panel, 1 the result panel
// (each with its label at child 1).
class Offline_Income_Ui_Sc : public ComponentOf<Offline_Income_Ui_Sc>,
                             public IRewardedVideoListener {
public:
    static constexpr int kTag = 3;  // the controller's `ad` while our video plays
    static constexpr double kVideoFactor = 3;

    Undead_Creation_Sc* undeadArmy = nullptr;
    std::string gameId;  // empty: the advertising service's configured id
    std::string myPlacementId = "rewardedVideo";
    bool testMode = false;
    AlphabeticNotation offlineIncome;  // on offer until collected; not saved
    int shows = 0;                     // amounts offered since launch

    void Activated() override;
    void Destroyed() override;

    // Opens the screen with an amount; the controller calls it when the player returns.
    void Show(AlphabeticNotation amount);
    void ShowRewardedVideo();
    void Exit();
    void ExitWithoutAd();

    void Finished(const std::string& placementId, ShowResult result) override;

private:
    void Join();
    bool ResultShown() const;
    void Collect(AlphabeticNotation amount);
    void Close();

    bool joined_ = false;
    AudioSource* click_ = nullptr;
    HUD_UI* hud_ = nullptr;
    RewardedVideoLink video_;
};
