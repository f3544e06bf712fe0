#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Log;

// How a shown video ended, as every listener hears it.
enum class ShowResult { Failed, Skipped, Finished };
const char* ToString(ShowResult result);

// What the rewarded-video service tells the game. Every listener hears every report,
// whichever screen asked for the video; screens tell their own videos apart by the
// requester tag they stored before Show. Reports arrive only from RewardedVideo::Update,
// that is on the main thread during a frame, never from inside Show or Initialize.
class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    // A placement can be shown now (after initialisation, and again after each video).
    virtual void Ready(const std::string& /*placementId*/) {}
    // Something went wrong; a Show that fails also reports Finished with Failed.
    virtual void Error(const std::string& /*message*/) {}
    // The clip of a shown placement has begun.
    virtual void Started(const std::string& /*placementId*/) {}
    // The clip of a shown placement has ended.
    virtual void Finished(const std::string& placementId, ShowResult result) = 0;
};

// The local stand-in for a rewarded-video advertising service: Show plays an in-game clip
// of clipSeconds on the runtime clock; a window draws Progress() and a skip button that
// calls Skip(). Every placement id is served; which ones are announced as ready comes from
// the settings (Configure). The service knows no game rule and no game id of its own.
class RewardedVideo {
public:
    struct Settings {
        std::string gameId;                   // the advertising game identifier (a setting)
        std::vector<std::string> placements;  // announced with Ready once initialised
        float clipSeconds = 5;                // seconds, unscaled
    };

    explicit RewardedVideo(Log& log) : log_(&log) {}
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    // Settings read by the session from assets/settings.json. Screens whose scene sets no
    // gameId of their own pass ConfiguredGameId() to Initialize.
    void Configure(Settings settings);
    const std::string& ConfiguredGameId() const { return settings_.gameId; }
    float ClipSeconds() const { return settings_.clipSeconds; }

    // Several screens initialise: the same id again is accepted (true, nothing changes);
    // an empty id, or a different one once initialised, is refused with a warning (false).
    bool Initialize(const std::string& gameId, bool testMode);
    bool IsInitialized() const { return initialized_; }
    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }

    // A listener is not owned; it removes itself before it goes away. Adding one twice
    // has no further effect. Both are safe while reports are being delivered: a removed
    // listener hears nothing more, one added during a delivery hears the next report on.
    void AddListener(IRewardedVideoListener& listener);
    void RemoveListener(IRewardedVideoListener& listener);

    // Initialised, not showing, and not made unavailable by a test.
    bool IsReady(const std::string& placementId) const;
    // Starts the placement's clip; Started follows on the next Update. When not ready,
    // the next Update reports Error and then Finished with Failed instead.
    void Show(const std::string& placementId);

    // Called once per frame with the unscaled time; delivers whatever became due.
    void Update(double nowSeconds) {
        if (delivering_ > 0) return;  // a listener that steps the frame from a report
        now_ = nowSeconds;
        if (!Quiet()) Advance();
    }

    // For the window that draws the clip.
    bool IsShowing() const { return state_ != State::Idle; }
    const std::string& ShowingPlacement() const { return placement_; }
    float Progress() const;  // 0 before the clip starts, 1 at its end
    // The player's skip button: the clip ends with Skipped on the next Update.
    void Skip();

    // Test controls. Unavailable: every placement reports not ready (a clip already
    // playing goes on). FailNext: the next shown clip fails with this error message.
    void SetAvailable(bool available) { available_ = available; }
    void FailNext(std::string message) {
        failNext_ = std::move(message);
        failPending_ = true;
    }

private:
    enum class State { Idle, Requested, Playing };
    enum class Kind { Ready, Error, Started, Finished };
    struct Report {
        Kind kind;
        std::string text;  // placement id, or the message of an Error
        ShowResult result = ShowResult::Finished;
    };

    void Deliver(const Report& report);
    // Nothing to report and no clip to start or end: most frames.
    bool Quiet() const {
        if (!queued_.empty() || (initialized_ && !announced_)) return false;
        if (state_ == State::Requested) return false;
        return state_ != State::Playing ||
               (!skipRequested_ && !(now_ - startedAt_ >= settings_.clipSeconds));
    }
    // Starts or ends the clip as due and delivers the reports.
    void Advance();
    void AnnounceReady();

    Log* log_;
    Settings settings_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    bool announced_ = false;  // Ready sent for the configured placements since initialisation

    std::vector<IRewardedVideoListener*> listeners_;  // null: removed during a delivery
    int delivering_ = 0;                              // depth of Deliver calls
    std::vector<Report> queued_;                      // due on the next Update (refused shows)

    State state_ = State::Idle;
    std::string placement_;  // the placement being shown
    bool skipRequested_ = false;
    double startedAt_ = 0;  // seconds, unscaled; when the clip began
    double now_ = 0;        // seconds, unscaled; as of the last Update

    bool available_ = true;
    bool failPending_ = false;
    std::string failNext_;
};
