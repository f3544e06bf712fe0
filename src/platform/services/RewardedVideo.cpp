/*
 * Moves a clip through Idle, Requested and Playing, using the time that Update stores in now_.
 * Show and Skip only record what is wanted; Advance acts on it, gathers the resulting reports in
 * order, and Deliver hands each one to the listeners. The state is settled before the first report
 * goes out, so a listener may call Show from inside a report and its request waits for the next
 * Update.
 */
#include "platform/services/RewardedVideo.h"

#include <algorithm>

#include "platform/services/Log.h"

const char* ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}

void RewardedVideo::Configure(Settings settings) {
    settings_ = std::move(settings);
    // With a length of 0 the clip starts on one Update and is due to finish on the next.
    if (settings_.clipSeconds < 0) settings_.clipSeconds = 0;
}

bool RewardedVideo::Initialize(const std::string& gameId, bool testMode) {
    if (gameId.empty()) {
        log_->Warning("RewardedVideo: initialisation refused, no game id");
        return false;
    }
    if (initialized_) {
        // The first call's testMode stays in force; a repeated call does not change it.
        if (gameId == gameId_) return true;
        log_->Warning("RewardedVideo: already initialised with game id '" + gameId_ + "', '" +
                      gameId + "' refused");
        return false;
    }
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
    announced_ = false;
    return true;
}

void RewardedVideo::AddListener(IRewardedVideoListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) return;
    listeners_.push_back(&listener);
}

void RewardedVideo::RemoveListener(IRewardedVideoListener& listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (found == listeners_.end()) return;
    // The delivery loop walks by index; it must not see the vector shift under it.
    if (delivering_ > 0)
        *found = nullptr;
    else
        listeners_.erase(found);
}

bool RewardedVideo::IsReady(const std::string& placementId) const {
    return initialized_ && available_ && state_ == State::Idle && !placementId.empty();
}

void RewardedVideo::Show(const std::string& placementId) {
    if (!IsReady(placementId)) {
        std::string why = !initialized_           ? "not initialised"
                          : state_ != State::Idle ? "another video is showing"
                                                  : "no video ready";
        // Queue order is delivery order, so Error is heard before Finished. The state is left
        // alone: a clip already showing goes on.
        queued_.push_back({Kind::Error, "Placement '" + placementId + "' cannot be shown: " + why});
        queued_.push_back({Kind::Finished, placementId, ShowResult::Failed});
        return;
    }
    state_ = State::Requested;
    placement_ = placementId;
    skipRequested_ = false;
}

void RewardedVideo::Skip() {
    // A skip asked for before the clip has started is dropped.
    if (state_ == State::Playing) skipRequested_ = true;
}

float RewardedVideo::Progress() const {
    if (state_ != State::Playing) return 0;
    if (settings_.clipSeconds <= 0) return 1;
    // A 5-second clip begun at 10 gives 0.4 when now_ is 12.
    return std::clamp(static_cast<float>((now_ - startedAt_) / settings_.clipSeconds), 0.0f, 1.0f);
}

void RewardedVideo::Advance() {
    std::vector<Report> due;
    // The swap empties queued_, so a Show refused during delivery queues its reports for the next
    // Update and does not touch the list being walked.
    due.swap(queued_);
    if (initialized_ && !announced_) {
        announced_ = true;
        if (available_)
            for (const std::string& p : settings_.placements) due.push_back({Kind::Ready, p});
    }

    auto end = [&](ShowResult result) {
        // Copied first, because placement_ is cleared before the reports that name it are built.
        std::string placement = placement_;
        state_ = State::Idle;
        placement_.clear();
        skipRequested_ = false;
        due.push_back({Kind::Finished, placement, result});
        if (available_) due.push_back({Kind::Ready, placement});
    };

    if (state_ == State::Requested) {
        if (failPending_) {
            failPending_ = false;
            due.push_back({Kind::Error, failNext_});
            end(ShowResult::Failed);
        } else {
            state_ = State::Playing;
            startedAt_ = now_;
            due.push_back({Kind::Started, placement_});
        }
    } else if (state_ == State::Playing) {
        // A skip wins when the clip also reaches its end on the same Update.
        if (skipRequested_)
            end(ShowResult::Skipped);
        else if (now_ - startedAt_ >= settings_.clipSeconds)
            end(ShowResult::Finished);
    }

    for (const Report& r : due) Deliver(r);
}

void RewardedVideo::Deliver(const Report& report) {
    ++delivering_;
    const size_t count = listeners_.size();  // listeners added now hear the next report
    for (size_t i = 0; i < count; ++i) {
        // Read from the vector on every turn: a listener called earlier in this loop may have made
        // it reallocate by adding one, or set this entry to null by removing it.
        IRewardedVideoListener* l = listeners_[i];
        if (!l) continue;
        switch (report.kind) {
            case Kind::Ready:
                l->Ready(report.text);
                break;
            case Kind::Error:
                l->Error(report.text);
                break;
            case Kind::Started:
                l->Started(report.text);
                break;
            case Kind::Finished:
                l->Finished(report.text, report.result);
                break;
        }
    }
    // Entries set to null by RemoveListener are erased only here, once no loop is walking the
    // vector.
    if (--delivering_ == 0)
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr),
                         listeners_.end());
}
