#include "bonuses/Offline_Income_Ui_Sc.h"

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "screens/HUD_UI.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {
constexpr size_t kOfferPanel = 0;
constexpr size_t kResultPanel = 1;
constexpr size_t kPanelLabel = 1;  // within either panel
}  // namespace

void Offline_Income_Ui_Sc::Join() {
    joined_ = true;
    Runtime& rt = runtime();
    if (SceneObject* o = scene().Find("Main")) undeadArmy = o->Get<Undead_Creation_Sc>();
    if (SceneObject* o = scene().Find("Click Sound")) click_ = o->Get<AudioSource>();
    if (SceneObject* o = scene().Find("GUI")) hud_ = o->Get<HUD_UI>();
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
    ShowPanel(kOfferPanel);
    offlineIncome = amount;
    SetLabel(kOfferPanel, "Offline Income\n" + offlineIncome.ToString());
}

bool Offline_Income_Ui_Sc::ResultShown() const {
    SceneObject* o = object().Child(kResultPanel);
    return o && o->ActiveSelf();
}

void Offline_Income_Ui_Sc::ShowPanel(size_t shown) {
    if (SceneObject* o = object().Child(kResultPanel)) o->SetActive(shown == kResultPanel);
    if (SceneObject* o = object().Child(kOfferPanel)) o->SetActive(shown == kOfferPanel);
}

void Offline_Income_Ui_Sc::SetLabel(size_t panel, const std::string& text) {
    if (SceneObject* o = object().ChildAt({panel, kPanelLabel}))
        if (auto* label = o->Get<TextLabel>()) label->text = text;
}

void Offline_Income_Ui_Sc::ShowRewardedVideo() {
    RequestRewardedVideo(runtime(), myPlacementId, undeadArmy, kTag);
}

void Offline_Income_Ui_Sc::Finished(const std::string& /*placementId*/, ShowResult result) {
    if (result == ShowResult::Failed) {
        runtime().log.Warning(adtext::kFailed);
    } else if (result == ShowResult::Finished && undeadArmy && undeadArmy->ad == kTag) {
        ShowPanel(kResultPanel);
        SetLabel(kResultPanel, "You earned\n" + (offlineIncome * kVideoFactor).ToString());
    }
    // Whoever asked for the video, its end frees the user interface.
    if (hud_) hud_->disableUIClick = false;
}

void Offline_Income_Ui_Sc::Collect(AlphabeticNotation amount) {
    if (!undeadArmy) return;
    undeadArmy->income = undeadArmy->income + amount;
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
