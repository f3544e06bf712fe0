/*
 * Ties a screen to the video service and matches each report to the screen that asked. The
 * controller's ad field carries the match: a request writes the tag there, and WatchedFor compares
 * it when the report arrives.
 */
#include "bonuses/RewardedVideoLink.h"

#include "platform/engine/Runtime.h"
#include "simulation/Undead_Creation_Sc.h"

void RewardedVideoLink::Connect(RewardedVideo& service, IRewardedVideoListener& listener,
                                const std::string& gameId, bool testMode) {
    // Leaves any earlier service first, so connecting twice does not leave a stale registration
    // behind.
    Disconnect();
    service_ = &service;
    listener_ = &listener;
    service.AddListener(listener);
    service.Initialize(gameId.empty() ? service.ConfiguredGameId() : gameId, testMode);
}

void RewardedVideoLink::Disconnect() {
    // Both pointers are set and cleared together, so a repeated call, as from the destructor, does
    // nothing.
    if (service_) service_->RemoveListener(*listener_);
    service_ = nullptr;
    listener_ = nullptr;
}

bool WatchedFor(ShowResult result, Undead_Creation_Sc* controller, int tag) {
    if (result != ShowResult::Finished || !controller || controller->ad != tag) return false;
    controller->statistics.Watched();
    return true;
}

bool RequestRewardedVideo(Runtime& runtime, const std::string& placementId,
                          Undead_Creation_Sc* controller, int tag) {
    if (!runtime.rewardedVideo.IsReady(placementId)) {
        runtime.log.Info(adtext::kNotReady);
        return false;
    }
    // Without the controller no screen could tell whose video finished.
    if (!controller) {
        runtime.log.Warning("Rewarded video not requested: no game controller on \"Main\"");
        return false;
    }
    // Set before Show, so a report arriving during that call already finds the tag.
    controller->ad = tag;
    runtime.rewardedVideo.Show(placementId);
    return true;
}
