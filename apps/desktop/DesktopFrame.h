#pragma once

#include <chrono>

#include "game/FrameDriver.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlRenderer.h"

class GameSession;
struct SDL_Window;
struct SDL_Renderer;

// The window's part of a frame: its size in renderer pixels, SDL's events (the window's
// life-cycle passed on to the session), the steady clock and the wall clock, links opened in
// the system's browser, drawing with the SDL renderer and playing the list's sounds.
// Presenting and pacing are the loop's, after a screenshot or a script step may have looked.
class DesktopFrame : public FrameBackend {
public:
    // fixedSteps: every frame steps 1/60 s whatever the clocks say (screenshots).
    DesktopFrame(GameSession& session, SDL_Window* window, SDL_Renderer* renderer, bool fixedSteps);

    static constexpr double kFixedStep = 1.0 / 60;  // seconds

    FrameSize Size() override;
    bool DeliverInput(Scene& scene, Input& input, const DrawList& shown) override;
    FrameTime Time() override;
    void OpenUrl(const std::string& url) override;
    bool AfterStep(App& app) override;
    void Show(const DrawList& shown) override;

    bool CanCompose() const { return draw_.CanCompose(); }
    // The last frame's size, and its renderer pixels per window coordinate.
    const FrameSize& LastSize() const { return size_; }
    float PixelScale() const { return pixelScale_; }
    // Without vsync (or while minimised) the loop does not spin: about 60 frames a second.
    void WaitForNextFrame() const;

private:
    using Clock = std::chrono::steady_clock;

    GameSession& session_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    const bool fixedSteps_;
    SdlRenderer draw_;
    SdlAudio audio_;
    SdlEvents events_;
    FrameSize size_;
    float pixelScale_ = 1;
    Clock::time_point last_;  // when the last frame's time was taken
    // The steady clock stands still while the machine sleeps; the wall clock does not.
    std::chrono::system_clock::time_point lastWall_;
};
