/*
 * Offers a lump of income for a rewarded video and pays it when the video has been watched.
 * Opening the screen fixes the amount and shows the offer panel; the report reaching Finished then
 * pays that amount and switches to the result panel. The click lock on the HUD is released both by
 * a report and by leaving.
 */
#include "bonuses/Bat_Ads_UI_Sc.h"

#include "bonuses/BonusScreen.h"
#include "persistence/SaveBounds.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/HUD_UI.h"
#include "simulation/Undead_Creation_Sc.h"

using bonus_screen::kOfferPanel;
using bonus_screen::kResultPanel;

void Bat_Ads_UI_Sc::Join() {
    joined_ = true;
    Runtime& rt = runtime();
    bonus_screen::Links links = bonus_screen::Find(scene());
    undeadArmy = links.game;
    click_ = links.click;
    hud_ = links.hud;
    if (gameId.empty()) gameId = rt.rewardedVideo.ConfiguredGameId();
    video_.Connect(rt.rewardedVideo, *this, gameId, testMode);
}

void Bat_Ads_UI_Sc::Activated() {
    if (!joined_) Join();
    if (click_) click_->Play();
    bonus_screen::ShowOnly(object(), kOfferPanel);
    // A rate of 2 gives 1000. Finished pays this stored amount, so income that changes during the
    // video cannot make the payment differ from the label.
    rewardIncome = undeadArmy ? undeadArmy->CalculateOverallIncome() * kRewardSeconds
                              : AlphabeticNotation::zero();
    bonus_screen::SetLabel(object(), kOfferPanel, "Earn\n" + rewardIncome.ToString());
}

void Bat_Ads_UI_Sc::Destroyed() {
    video_.Disconnect();
}

void Bat_Ads_UI_Sc::ShowRewardedVideo() {
    RequestRewardedVideo(runtime(), myPlacementId, undeadArmy, kTag);
}

void Bat_Ads_UI_Sc::Finished(const std::string& /*placementId*/, ShowResult result) {
    if (result == ShowResult::Failed) {
        runtime().log.Warning(adtext::kFailed);
    } else if (WatchedFor(result, undeadArmy, kTag)) {
        // WatchedFor has already ruled out a missing controller. A video that was neither failed
        // nor finished pays nothing and leaves the offer panel up.
        undeadArmy->EarnIncome(rewardIncome);
        undeadArmy->RefreshIncomeText(false);
        bonus_screen::ShowOnly(object(), kResultPanel);
        bonus_screen::SetLabel(object(), kResultPanel, "You earned\n" + rewardIncome.ToString());
    }
    // Whoever asked for the video, its end frees the user interface.
    if (hud_) hud_->disableUIClick = false;
}

void Bat_Ads_UI_Sc::Exit() {
    if (click_) click_->Play();
    if (hud_) hud_->disableUIClick = false;
    object().SetActive(false);
}
