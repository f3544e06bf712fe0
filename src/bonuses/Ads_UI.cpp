/*
 * Shows how much of the income boost is left and offers a further hour of it for a rewarded video.
 * The boost's end is kept in the controller's bonusDateTimer: the bar and the label are worked out
 * from it against the clock, and a finished video moves it forward. Opening the screen draws at
 * once, after which a half-second tick keeps it current. A request tags the controller, and
 * Finished pays only if that tag is still this screen's.
 */
#include "bonuses/Ads_UI.h"

#include "bonuses/BonusScreen.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/HUD_UI.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {
constexpr float kRefreshTick = 0.5f;  // seconds
constexpr float kBarStart = -265;     // marker x with no bonus
constexpr float kBarLength = 440;
constexpr float kMarkerY = 579;
constexpr double kMinutesPerVideo = 60;
}  // namespace

void Ads_UI::Activated() {
    if (!lookedUp_) LookUp();
    CalculateSlider();
}

void Ads_UI::LookUp() {
    lookedUp_ = true;
    maker = object().ChildAt({2, 2});
    if (SceneObject* o = object().Child(3)) timerText = o->Get<TextLabel>();
    watchButton_ = object().Child(4);
    bonus_screen::Links links = bonus_screen::Find(scene());
    undeadArmy = links.game;
    click_ = links.click;
    hud_ = links.hud;
}

void Ads_UI::FirstFrame() {
    Runtime& rt = runtime();
    updateTime = rt.clock.RealtimeSinceStartup();
    if (gameId.empty()) gameId = rt.rewardedVideo.ConfiguredGameId();
    video_.Connect(rt.rewardedVideo, *this, gameId, testMode);
}

void Ads_UI::Destroyed() {
    video_.Disconnect();
}

// Negative once the boost has run out, and 0 without a controller.
double Ads_UI::MinutesLeft() const {
    if (!undeadArmy) return 0;
    return (undeadArmy->bonusDateTimer - runtime().clock.Now()).TotalMinutes();
}

// The comparison is strict: were max 240, then 179 minutes left would allow another video and 180
// would not.
bool Ads_UI::RoomForAnotherHour() const {
    return MinutesLeft() + kMinutesPerVideo < max;
}

void Ads_UI::PerFrame() {
    double now = runtime().clock.RealtimeSinceStartup();
    if (!(now - updateTime > kRefreshTick)) return;
    updateTime = now;
    if (MinutesLeft() > 0) CalculateSlider();
    if (watchButton_) watchButton_->SetActive(RoomForAnotherHour());
}

void Ads_UI::CalculateSlider() {
    if (!undeadArmy) return;
    TimeSpan left = undeadArmy->bonusDateTimer - runtime().clock.Now();
    float m = static_cast<float>(left.TotalMinutes());
    if (maker) {
        // With half of max left the marker stands at 0.5 * 440 - 265 = -45, with all of it at 175.
        float x = m > 0 ? m / static_cast<float>(max) * kBarLength + kBarStart : kBarStart;
        maker->localPosition = {x, kMarkerY, 0};
    }
    // The parts are not zero-padded: 1 h 5 min 9 s reads "1:5:9".
    if (timerText)
        timerText->text = m > 0 ? std::to_string(left.Hours()) + ":" +
                                      std::to_string(left.Minutes()) + ":" +
                                      std::to_string(left.Seconds())
                                : "00:00:00";
}

void Ads_UI::ShowRewardedVideo() {
    // The watch button is hidden only on the refresh tick; a tap in the half second
    // after a reward must not carry the bonus past the cap.
    if (!RoomForAnotherHour()) {
        runtime().log.Info("Income boost is at its limit; no video requested");
        return;
    }
    RequestRewardedVideo(runtime(), myPlacementId, undeadArmy, kTag);
}

void Ads_UI::Finished(const std::string& /*placementId*/, ShowResult result) {
    if (result == ShowResult::Failed) {
        runtime().log.Warning(adtext::kFailed);
        return;
    }
    if (!WatchedFor(result, undeadArmy, kTag)) return;
    DateTime now = runtime().clock.Now();
    // A timer that has lapsed is first brought up to now; otherwise a boost that ended 40 minutes
    // ago would gain only 20. With 30 minutes left the hour goes on top, giving 90.
    if (undeadArmy->bonusDateTimer < now) undeadArmy->bonusDateTimer = now;
    undeadArmy->bonusDateTimer = undeadArmy->bonusDateTimer.AddHours(1);
    undeadArmy->RefreshIncomeText(true);
}

void Ads_UI::Exit() {
    if (click_) click_->Play();
    object().SetActive(false);
    if (hud_) hud_->disableUIClick = false;
}
