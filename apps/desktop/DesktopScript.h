#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

struct DrawList;
class GameSession;
class SceneObject;

// Timed actions for the desktop game (--script FILE), one a line, "#" starts a comment:
//   wait SECONDS              let the game run that long
//   wait-scene NAME SECONDS   until the scene NAME is running (fails after SECONDS)
//   wait-inactive PATH SECONDS  until the object at PATH is no longer active
//   wait-active PATH SECONDS    until it is active
//   wait-still PATH SECONDS   until the object at PATH has stood still for a while
//   wait-text PATH SECONDS    until a text of the object at PATH is drawn (a rising amount)
//   scroll NOTCHES            turn the mouse wheel (positive away from the player)
//   tap PATH                  tap the object at PATH ("GUI/#0/#3"), as a click would
//   press PATH                hold the pointer down on it (drawn pressed) until the next tap
//   layout PATH               print "layout PATH x y w h": its screen rect, window units
//   ui-layout NAME            print every UI element of the frame, one a line (below)
//   size WxH                  resize the window and wait until the frame has that size
//   show PATH, hide PATH      make an object active or inactive (to lay out any screen)
//   screenshot FILE           write the frame as PNG
//   quit                      close the game as the window would
// A step that cannot be done prints why and ends the game with a failure.
//
// ui-layout lines, window units to two decimals (centre and size), the object's path by
// child indices from its root, its name last; the UI in drawing order, then its taps, then
// the world:
//   ui NAME box PATH x y w h OBJECT          an image or panel
//   ui NAME tap PATH x y w h OBJECT          the rect of an element that takes taps
//   ui NAME text PATH x y w h font asked width height align OBJECT
//                                            a text: its box, the pixels it is drawn at,
//                                            those its label asks for, its measured extent
//   ui NAME canvas - x y w h scale          the canvas's rect (the safe part of the game's
//                                            area) and its pixels per canvas unit
//   ui NAME art PATH SPRITE                  the sprite of the box at PATH
//   ui NAME backdrop - x y w h -             a pop-up's backdrop: what follows is over it
//   ui NAME world-box PATH x y w h OBJECT    a world sprite (not a walker, not a particle)
//   ui NAME world-text PATH x y w h font OBJECT  a world label, its measured glyphs' rect
//   ui NAME world-tap PATH x y w h OBJECT    a world collider a tap reaches
//   ui NAME floater PATH x y w h font TEXT OBJECT  a rising text, its glyphs' rect (spaces
//                                            in TEXT printed as "_")
class DesktopScript {
public:
    struct Step {
        std::string verb, arg;
        double seconds = 0;
        int line = 0;
    };
    enum class Result { Running, Done, Failed };

    // Reads the file; false (and error filled) for an unknown verb or a missing value.
    bool Load(const std::string& file, std::string& error);

    // Runs the steps that are due after a frame was drawn (now: seconds since start).
    // screenshot is called with the file to write; pixelScale turns pixels to window units.
    // resize(w, h) is called to make the window w x h window units.
    template <class Shot, class Resize>
    Result Advance(double now, GameSession& session, const DrawList& shown, float pixelScale,
                   Shot&& screenshot, Resize&& resize);

private:
    bool Do(const Step& s, double now, GameSession& session, const DrawList& shown,
            float pixelScale, std::string& shotFile, int& resizeW, int& resizeH);
    Result Fail(const Step& s, const std::string& why);
    bool StoodStill(const SceneObject& o, double now);
    static bool DrawsText(const DrawList& shown, const SceneObject* o);

    std::vector<Step> steps_;
    size_t next_ = 0;
    double since_ = -1;       // when the current step began; below 0: not yet
    Vec3 stillAt_;            // wait-still: where the object was last seen
    double stillSince_ = -1;  // and since when it has been there
};

template <class Shot, class Resize>
DesktopScript::Result DesktopScript::Advance(double now, GameSession& session,
                                             const DrawList& shown, float pixelScale,
                                             Shot&& screenshot, Resize&& resize) {
    while (next_ < steps_.size()) {
        const Step& s = steps_[next_];
        bool started = since_ >= 0;
        if (!started) since_ = now;
        std::string shotFile;
        int resizeW = 0, resizeH = 0;
        bool done = Do(s, now, session, shown, pixelScale, shotFile, resizeW, resizeH);
        if (!shotFile.empty() && !screenshot(shotFile)) return Fail(s, "cannot write " + shotFile);
        if (resizeW > 0 && !started) resize(resizeW, resizeH);
        if (s.verb == "fail") return Fail(s, s.arg);
        if (s.verb == "quit") return Result::Done;
        if (!done) return Result::Running;
        ++next_;
        since_ = -1;
        stillSince_ = -1;
    }
    return Result::Running;
}
