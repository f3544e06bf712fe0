#include "bonuses/Bat_Ads_UI_Sc.h"

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "screens/HUD_UI.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {
constexpr size_t kOfferPanel = 0;
constexpr size_t kResultPanel = 1;
constexpr size_t kPanelLabel = 1;  // within either panel
}  // namespace

void Bat_Ads_UI_Sc::Join() {
    joined_ = true;
    Runtime& rt = runtime();
    if (SceneObject* o = scene().Find("Main")) undeadArmy = o->Get<Undead_Creation_Sc>();
    if (SceneObject* o = scene().Find("Click Sound")) click_ = o->Get<AudioSource>();
    if (SceneObject* o = scene().Find("GUI")) hud_ = o->Get<HUD_UI>();
    if (gameId.empty()) gameId = rt.rewardedVideo.ConfiguredGameId();
    video_.Connect(rt.rewardedVideo, *this, gameId, testMode);
}

void Bat_Ads_UI_Sc::Activated() {
    if (!joined_) Join();
    if (click_) click_->Play();
    ShowPanel(kOfferPanel);
    rewardIncome = undeadArmy ? undeadArmy->CalculateOverallIncome() * kRewardSeconds
                              : AlphabeticNotation::zero();
    SetLabel(kOfferPanel, "Earn\n" + rewardIncome.ToString());
}

void Bat_Ads_UI_Sc::Destroyed() {
    video_.Disconnect();
}

void Bat_Ads_UI_Sc::ShowPanel(size_t shown) {
    if (SceneObject* o = object().Child(kResultPanel)) o->SetActive(shown == kResultPanel);
    if (SceneObject* o = object().Child(kOfferPanel)) o->SetActive(shown == kOfferPanel);
}

void Bat_Ads_UI_Sc::SetLabel(size_t panel, const std::string& text) {
    if (SceneObject* o = object().ChildAt({panel, kPanelLabel}))
        if (auto* label = o->Get<TextLabel>()) label->text = text;
}

void Bat_Ads_UI_Sc::ShowRewardedVideo() {
    RequestRewardedVideo(runtime(), myPlacementId, undeadArmy, kTag);
}

void Bat_Ads_UI_Sc::Finished(const std::string& /*placementId*/, ShowResult result) {
    if (result == ShowResult::Failed) {
        runtime().log.Warning(adtext::kFailed);
    } else if (result == ShowResult::Finished && undeadArmy && undeadArmy->ad == kTag) {
        undeadArmy->income = undeadArmy->income + rewardIncome;
        undeadArmy->RefreshIncomeText(false);
        ShowPanel(kResultPanel);
        SetLabel(kResultPanel, "You earned\n" + rewardIncome.ToString());
    }
    // Whoever asked for the video, its end frees the user interface.
    if (hud_) hud_->disableUIClick = false;
}

void Bat_Ads_UI_Sc::Exit() {
    if (click_) click_->Play();
    if (hud_) hud_->disableUIClick = false;
    object().SetActive(false);
}
