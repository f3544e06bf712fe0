#pragma once

#include <cstdint>
#include <map>

#include "platform/engine/DrawList.h"
#include "platform/ui/TapGesture.h"

union SDL_Event;
struct Input;
class Scene;
class SceneObject;

// Turns SDL events into the engine's input: pointer, wheel, touch pinch and keys go to
// the Input service; a press and release on the same target (as the last drawn frame
// shows it) becomes Scene::Tap, or the overlay button's action, and the pressed target is
// held (Scene::Hold) until the release. Window focus and minimising are returned for the app
// to pass on to its session. Positions are scaled from window coordinates to renderer pixels.
class SdlEvents {
public:
    enum class Result {
        None,
        Quit,
        Suspend,      // minimised or hidden: the app is in the background
        Resume,       // shown again
        FocusLost,    // in view, but another window has the focus
        FocusGained,  // the focus is back
    };

    // pixelScale: renderer pixels per window coordinate (above 1 on high-density screens).
    Result Handle(const SDL_Event& e, Scene& scene, Input& input, const DrawList& shown,
                  float pixelScale);
    // A window event: what it means for the app.
    Result HandleWindow(std::uint8_t event);

    bool Paused() const { return paused_; }

private:
    TapGesture tap_;
    bool paused_ = false;
    std::map<std::int64_t, std::pair<float, float>> fingers_;  // pixels
};
