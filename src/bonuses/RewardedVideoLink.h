#pragma once

#include <string>

#include "platform/services/RewardedVideo.h"

struct Runtime;
class Undead_Creation_Sc;

// What the three bonus screens share about rewarded videos: their log lines, joining the
// service, and asking for a video on behalf of one requester tag.
namespace adtext {
inline constexpr const char* kNotReady =
    "Rewarded video is not ready at the moment! Please try again later!";
inline constexpr const char* kFailed = "The ad did not finish due to an error.";
}  // namespace adtext

// A screen's membership in the service's listener list. It leaves the list when the
// screen goes, so a scene that is unloaded leaves no listener behind in the runtime.
class RewardedVideoLink {
public:
    RewardedVideoLink() = default;
    // A copy of a screen (an instantiated clone) has not joined yet.
    RewardedVideoLink(const RewardedVideoLink&) {}
    RewardedVideoLink& operator=(const RewardedVideoLink&) { return *this; }
    ~RewardedVideoLink() { Disconnect(); }

    // Adds the listener and initialises the service with gameId, or with the service's
    // configured game id when the scene left gameId empty.
    void Connect(RewardedVideo& service, IRewardedVideoListener& listener,
                 const std::string& gameId, bool testMode);
    void Disconnect();
    bool Connected() const { return service_ != nullptr; }

private:
    RewardedVideo* service_ = nullptr;
    IRewardedVideoListener* listener_ = nullptr;
};

// Shows the placement for the requester tag, stored in the controller's `ad` first.
// Not ready: logs the line players never see and shows nothing (false).
bool RequestRewardedVideo(Runtime& runtime, const std::string& placementId,
                          Undead_Creation_Sc* controller, int tag);

// Whether a finished report is the end of the video asked for with tag, played through: the
// one report of it that each listening screen tells apart. That video counts once in the
// player's statistics, here.
bool WatchedFor(ShowResult result, Undead_Creation_Sc* controller, int tag);
