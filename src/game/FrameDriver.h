#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/DrawList.h"
#include "platform/ui/Overlays.h"

class GameSession;
class Scene;
struct App;
struct Input;
struct Runtime;

// The pixels a frame is drawn on.
struct FrameSize {
    int width = 0, height = 0;  // pixels
    SafeInsets safe;            // what a notch or a rounded corner takes, pixels
};

// The time a frame steps, as the backend's timing source measured it (see
// GameSession::StepFrame).
struct FrameTime {
    double frame = 0;  // seconds, the frame timer's
    double wall = 0;   // seconds the wall clock moved since the last frame
};

// What is a backend's own in a frame: its window or canvas, its input events, its timing
// source, its links, its drawing and sound. FrameDriver::Frame calls these in the order they
// are declared, once each, and stops where one says so.
class FrameBackend {
public:
    virtual ~FrameBackend() = default;

    // The window's or canvas's size this frame; the input service is told it before the input.
    virtual FrameSize Size() = 0;
    // Hands the events since the last frame to the scene and its input service; a tap hits
    // what shown, the list last drawn, has under it. False ends the frame before the clock
    // moves (the app is closing).
    virtual bool DeliverInput(Scene& scene, Input& input, const DrawList& shown) = 0;
    // Measured after the input is delivered.
    virtual FrameTime Time() = 0;
    // A link the game opened this frame (each one once).
    virtual void OpenUrl(const std::string& url) = 0;
    // The game's other requests to the app (quit, go to the background), after its links.
    // False ends the frame undrawn.
    virtual bool AfterStep(App& app) = 0;
    // Draws the frame's list and plays its sounds; presenting it is left to the backend.
    virtual void Show(const DrawList& shown) = 0;
};

// One frame of the game for every backend with a window or a canvas: the screen size and the
// input reach the scene, the session steps, the game's requests go to the app, then the scene
// and the engine's overlays are built into the draw list that the backend shows. The list
// stays until the next frame's, as the one taps are matched against; a frame that steps and
// ends undrawn empties it (it would point at what the step removed).
//
// With the battery saver on (the settings screen's), frames are drawn at 30 a second: every
// frame still steps the game and builds its list (taps are matched against the scene as it
// is), but the backend is asked to show one only when a thirtieth of a second has passed
// since the last one it showed. The page's hidden frames are the backend's: none runs.
class FrameDriver {
public:
    enum class End {
        Stopped,  // a backend hook ended the frame; nothing was drawn
        Shown,
        Undrawn,  // stepped and built, not shown (the battery saver): nothing to present
    };

    // The battery saver's pace: a frame is shown once this much frame time has passed since
    // the last one shown, less kSaverSlack, so that two frames of a 60 Hz display, each a
    // little early, still make one.
    static constexpr double kSaverInterval = 1.0 / 30;  // seconds
    static constexpr double kSaverSlack = 1.0 / 240;    // seconds

    // composeCharacters: the backend can draw a character as one composed picture.
    FrameDriver(GameSession& session, bool composeCharacters);

    End Frame(FrameBackend& backend);

    const DrawList& shown() const { return shown_; }

    // The builder of a session's draw lists, with the characters' rig (a warning, and no
    // characters drawn, when it cannot be read).
    static DrawListBuilder MakeBuilder(Runtime& runtime, bool composeCharacters);

private:
    void OpenNewUrls(FrameBackend& backend);
    // Whether the frame that stepped frameSeconds is shown.
    bool ShowsFrame(double frameSeconds);

    GameSession& session_;
    DrawListBuilder builder_;
    DrawList shown_;
    Overlays overlays_;
    std::size_t urlsOpened_ = 0;  // of App::openedUrls
    double sinceShown_ = 0;       // frame time since the last frame shown, seconds
};
