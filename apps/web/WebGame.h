#pragma once

#include <string>
#include <vector>

#include "game/FrameDriver.h"
#include "game/GameSession.h"
#include "platform/engine/DrawList.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebInput.h"

// The game in a browser page: steps the session once per animation frame with the time that
// passed, draws the scene's draw list on the canvas, plays its sounds and feeds it the page's
// input and life events.
//
// A hidden page is a suspended app (GameSession::Suspend): on hiding, focus loss and pause go
// out and the game is saved (the page may be frozen or closed right after); no frame runs
// while hidden; on showing again the first frame moves the clock on by the time away, which
// the session pays once as offline income, as one ordinary frame. A page in view that got no
// frames for a while (GameSession::kLongestFrameGap) was away the same way. A page in view
// that loses focus (another window) plays on.
class WebGame : private FrameBackend {
public:
    // Where the browser blocks storage (the player is told when the game starts).
    static constexpr const char* kNoticeStorageBlocked =
        "This browser blocks saving: progress is lost when the page closes. Use Export save.";

    // A frame that took longer than this (a stall, a debugger) steps only this much.
    static constexpr double kMaxStep = 0.25;  // seconds

    WebGame();
    bool Start(const std::string& scene);
    // One animation frame; nowMs: the page's monotonic clock.
    void Frame(double nowMs);

    void Hide();
    void Show();
    // Another tab took the game over: saved (while this page may still write) and stopped for
    // good; this page runs no frame and offers nothing any more (it reloads to play again).
    void Elsewhere();
    // The game asked to quit (Back at the top): in a page that means save and wait.
    bool Suspended() const { return hidden_ || quit_ || elsewhere_; }
    void Resume();
    // The page in view lost or regained the focus.
    void Focus(bool focused);
    // The browser's back: save now (leaving may follow), then Back as the key would.
    void Back();

    GameSession& session() { return session_; }
    const DrawList& shown() const { return driver_.shown(); }
    WebInput& input() { return input_; }
    float PixelScale() const { return pixelScale_; }
    // The longest frame delta the game saw since the last call, seconds.
    double TakeLongestStep();
    // Milliseconds of work per frame (step, list, draw) since the last call: mean and most,
    // and each frame's (the latest kKeptFrames).
    static constexpr size_t kKeptFrames = 2000;
    struct Work {
        int frames = 0;
        double totalMs = 0, longestMs = 0;
        std::vector<double> frameMs;
    };
    Work TakeWork();
    // The last frame's list painted again without a step (the page's tests).
    void Redraw() { canvas_.Draw(driver_.shown()); }
    // Demo walkers for the frame-time benchmark.
    void AddWalkers(int count);

private:
    // The page's part of a frame (FrameDriver calls these in this order).
    FrameSize Size() override;
    bool DeliverInput(Scene& scene, Input& input, const DrawList& shown) override;
    FrameTime Time() override;
    void OpenUrl(const std::string& url) override;
    bool AfterStep(App& app) override;
    void Show(const DrawList& shown) override;

    void Suspend();
    void Unsuspend();

    GameSession session_;
    FrameDriver driver_;
    WebCanvas canvas_;
    WebInput input_;
    WebAudio audio_;
    double nowMs_ = 0;         // the page's monotonic clock at this frame
    double lastFrameMs_ = -1;  // below 0: the next frame steps nothing
    double lastWallMs_ = 0;    // the page's wall clock at the last frame (or the start)
    bool returning_ = false;   // the next frame ends a break
    bool hidden_ = false, quit_ = false, elsewhere_ = false;
    double longestStep_ = 0;
    Work work_;
    float pixelScale_ = 1;
    std::string sceneShown_;  // the scene the page was last told of
};
