#include "bonuses/Offline_Income_Ui_Sc.h"

#include "bonuses/BonusScreen.h"
#include "persistence/SaveBounds.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/HUD_UI.h"
#include "simulation/Undead_Creation_Sc.h"

using bonus_screen::kOfferPanel;
using bonus_screen::kResultPanel;

void Offline_Income_Ui_Sc::Join() {
    joined_ = true;
    Runtime& rt = runtime();
    bonus_screen::Links links = bonus_screen::Find(scene());
    undeadArmy = links.game;
    click_ = links.click;
    hud_ = links.hud;
    if (gameId.empty()) gameId = rt.rewardedVideo.ConfiguredGameId();
    video_.Connect(rt.rewardedVideo, *this, gameId, testMode);
}

void Offline_Income_Ui_Sc::Activated() {
    if (!joined_) Join();
}

void Offline_Income_Ui_Sc::Destroyed() {
    video_.Disconnect();
}

void Offline_Income_Ui_Sc::Show(AlphabeticNotation amount) {
    ++shows;
    // A new amount replaces the one on offer: the controller may offer the same time away
    // twice (at start-up and on the first focus), so adding them up would pay it twice. A
    // reward the player already watched a video for is paid before it is replaced.
    if (object().ActiveSelf() && ResultShown()) Collect(offlineIncome * kVideoFactor);
    object().SetActive(true);
    bonus_screen::ShowOnly(object(), kOfferPanel);
    offlineIncome = amount;
    bonus_screen::SetLabel(object(), kOfferPanel, "Offline Income\n" + offlineIncome.ToString());
}

bool Offline_Income_Ui_Sc::ResultShown() const {
    SceneObject* o = object().Child(kResultPanel);
    return o && o->ActiveSelf();
}

void Offline_Income_Ui_Sc::ShowRewardedVideo() {
    RequestRewardedVideo(runtime(), myPlacementId, undeadArmy, kTag);
}

void Offline_Income_Ui_Sc::Finished(const std::string& /*placementId*/, ShowResult result) {
    if (result == ShowResult::Failed) {
        runtime().log.Warning(adtext::kFailed);
    } else if (WatchedFor(result, undeadArmy, kTag)) {
        bonus_screen::ShowOnly(object(), kResultPanel);
        bonus_screen::SetLabel(object(), kResultPanel,
                               "You earned\n" + (offlineIncome * kVideoFactor).ToString());
    }
    // Whoever asked for the video, its end frees the user interface.
    if (hud_) hud_->disableUIClick = false;
}

void Offline_Income_Ui_Sc::Collect(AlphabeticNotation amount) {
    if (!undeadArmy) return;
    undeadArmy->EarnIncome(amount);
    undeadArmy->statistics.CollectedOffline(amount);
    undeadArmy->RefreshIncomeText(false);
}

void Offline_Income_Ui_Sc::Close() {
    if (hud_) hud_->disableUIClick = false;
    object().SetActive(false);
}

void Offline_Income_Ui_Sc::Exit() {
    Collect(offlineIncome * kVideoFactor);
    if (click_) click_->Play();
    Close();
}

void Offline_Income_Ui_Sc::ExitWithoutAd() {
    if (click_) click_->Play();
    Collect(offlineIncome);
    Close();
}
