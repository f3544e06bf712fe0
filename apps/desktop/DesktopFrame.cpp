/*
 * Backs the frame driver with an SDL window: it measures the window, turns polled events into
 * input and session calls, reads two clocks, and draws and sounds the finished list. Size sets the
 * pixel scale that DeliverInput passes on with the events, so it has to run before it in a frame.
 * Time stamps the moment that WaitForNextFrame later measures from. Session, window and renderer
 * are borrowed and must outlive the object.
 */
#include "DesktopFrame.h"

#include <SDL.h>

#include "game/GameSession.h"

namespace {

// The window's life-cycle for the session: minimised is in the background (the game stops
// and the time is offered on return); unfocused but in view plays on. True for quit.
bool PassOn(SdlEvents::Result result, GameSession& session) {
    switch (result) {
        case SdlEvents::Result::Quit:
            return true;
        case SdlEvents::Result::Suspend:
            session.Suspend();
            break;
        case SdlEvents::Result::Resume:
            session.Resume();
            break;
        case SdlEvents::Result::FocusLost:
            session.FocusLost();
            break;
        case SdlEvents::Result::FocusGained:
            session.FocusGained();
            break;
        case SdlEvents::Result::None:
            break;
    }
    return false;
}

}  // namespace

DesktopFrame::DesktopFrame(GameSession& session, SDL_Window* window, SDL_Renderer* renderer,
                           bool fixedSteps)
    : session_(session),
      window_(window),
      renderer_(renderer),
      fixedSteps_(fixedSteps),
      draw_(renderer, session.runtime().resources, session.runtime().log),
      audio_(session.runtime().resources, session.runtime().log),
      last_(Clock::now()),
      lastWall_(std::chrono::system_clock::now()) {}

FrameSize DesktopFrame::Size() {
    SDL_GetRendererOutputSize(renderer_, &size_.width, &size_.height);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // 1080 renderer pixels over a 540 wide window give 2; a window of no width falls back to 1
    // instead of dividing by zero.
    pixelScale_ = ww > 0 ? static_cast<float>(size_.width) / ww : 1;
    return size_;
}

bool DesktopFrame::DeliverInput(Scene& scene, Input& input, const DrawList& shown) {
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The renderer has lost what its textures held, so the cached pictures are dropped; the
        // event still goes on to the handler.
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
            draw_.DropPictures();
        // Or-ed in, so a quit is remembered while the rest of the queue is drained.
        quit |= PassOn(events_.Handle(e, scene, input, shown, pixelScale_), session_);
    }
    return !quit && !session_.runtime().app.quitRequested;
}

FrameTime DesktopFrame::Time() {
    auto now = Clock::now();
    auto wallNow = std::chrono::system_clock::now();
    FrameTime t;
    t.frame = fixedSteps_ ? kFixedStep : std::chrono::duration<double>(now - last_).count();
    // A machine asleep with the window in view was away: the session offers it once.
    t.wall = fixedSteps_ ? kFixedStep : std::chrono::duration<double>(wallNow - lastWall_).count();
    last_ = now;
    lastWall_ = wallNow;
    return t;
}

void DesktopFrame::OpenUrl(const std::string& url) {
    SDL_OpenURL(url.c_str());
}

bool DesktopFrame::AfterStep(App& app) {
    if (app.sentToBack) {
        // Cleared before minimising: left set, it would minimise the window again after the player
        // restores it.
        app.sentToBack = false;
        SDL_MinimizeWindow(window_);
    }
    return true;  // a quit is taken with the next frame's events
}

void DesktopFrame::Show(const DrawList& shown) {
    audio_.Update(shown.audioSources);
    draw_.Draw(shown);
}

void DesktopFrame::WaitForNextFrame() const {
    auto spent = Clock::now() - last_;
    // 16 ms in play, 50 ms while paused, counted from Time, so stepping and drawing are included:
    // 10 ms spent in play leaves a 6 ms sleep. The spent < budget test also keeps a negative rest
    // from turning into a huge unsigned delay.
    auto budget = std::chrono::microseconds(events_.Paused() ? 50000 : 16000);
    if (!fixedSteps_ && spent < budget)
        SDL_Delay(static_cast<Uint32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent).count()));
}
