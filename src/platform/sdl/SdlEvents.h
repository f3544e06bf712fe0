#pragma once

#include <cstdint>
#include <map>

#include "platform/DrawList.h"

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

    // A drag farther than this (pixels) is a camera move, not a tap on the world.
    static constexpr float kWorldTapSlop = 12;

    // pixelScale: renderer pixels per window coordinate (above 1 on high-density screens).
    Result Handle(const SDL_Event& e, Scene& scene, Input& input, const DrawList& shown,
                  float pixelScale);
    // A window event: what it means for the app.
    Result HandleWindow(std::uint8_t event);

    bool Paused() const { return paused_; }

private:
    void Press(float x, float y, Scene& scene, const DrawList& shown);
    void Release(float x, float y, Scene& scene, const DrawList& shown);

    SceneObject* pressTarget_ = nullptr;
    OverlayAction pressAction_ = OverlayAction::None;
    bool pressUi_ = false;
    bool pressLive_ = false;  // a press that may still become a tap
    float pressX_ = 0, pressY_ = 0;
    bool paused_ = false;
    std::map<std::int64_t, std::pair<float, float>> fingers_;  // pixels
};
