#pragma once

#include <array>
#include <string>

#include "platform/engine/DrawList.h"

struct Runtime;

// What the engine itself shows over the scene: the rewarded-video clip while it plays and
// the store's purchase dialog while it is open. Appended to a built draw list as UI items
// on top of everything, with hit regions that come before the scene's, so every backend
// draws and answers them alike. Keeps the texts it shows until the next Append.
class Overlays {
public:
    // Layout in canvas units of a portrait reference screen, fitted to the window.
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

    void Append(const Runtime& runtime, DrawList& out);
    // What a tap on an overlay's button does; nothing if its overlay has gone meanwhile.
    static void Perform(OverlayAction action, Runtime& runtime);

private:
    struct Frame {
        DrawList* out;
        float scale, cx, cy;  // canvas units to pixels, the window's centre
    };
    void AppendVideo(const Runtime& runtime, const Frame& f);
    void AppendDialog(const Runtime& runtime, const Frame& f);
    static DrawItem Box(const Frame& f, float x, float y, float w, float h, Color32 colour);
    static DrawItem Label(const Frame& f, const std::string& text, float x, float y, float w,
                          float fontSize, Color32 colour);
    static void Cover(const Frame& f, Color32 colour);
    static DrawItem Art(const Frame& f, const std::string& sprite, float x, float y, float w,
                        float h);
    static void ButtonAt(const Frame& f, const std::string& text, float x, float y, float w,
                         float h, Color32 colour, OverlayAction action);
    // A button drawn in the scene's own art (a sprite, untinted), its caption on it.
    static void ButtonAt(const Frame& f, const std::string& text, const DrawItem& face, float x,
                         float y, float w, OverlayAction action);

    std::string question_;
    const std::string caption_ = "Advertisement", skip_ = "Skip", confirm_ = "Confirm",
                      cancel_ = "Cancel";
    const std::array<std::string, 2> bat_{"Scene/Bat/0", "Scene/Bat/1"};
    // The purchase question looks like the game's own: a panel and two round buttons.
    const std::string dialogPanel_ = "Scene/Dialog/Panel/0",
                      dialogButton_ = "Scene/Dialog/Button/0";
};
