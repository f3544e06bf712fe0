#pragma once

#include <map>
#include <string>
#include <vector>

// The rules a screen's layout keeps at every window shape, checked on the game's own
// "ui-layout" dump (see apps/desktop/DesktopScript.h for its lines).
namespace layout_rules {

struct Shape {
    int w, h;
    bool smallest;    // the size rules hold here
    bool screenshot;  // pictures of every screen under build/screenshots
};

// One element of the dump, window pixels (centre and size).
struct Item {
    std::string kind, path, object, align, text;
    float x = 0, y = 0, w = 0, h = 0, font = 0, asked = 0, textW = 0, textH = 0;
    int layer = 0;  // pop-up backdrops drawn before it
    float Left() const { return x - w / 2; }
    float Right() const { return x + w / 2; }
    float Top() const { return y - h / 2; }
    float Bottom() const { return y + h / 2; }
};

struct Dump {
    std::vector<Item> items;  // in the dump's order: the UI as drawn, its taps, the world
    std::map<std::string, std::string> art;  // a box's path: its sprite
    Item canvas;            // the safe part of the game's area; w 0 when not printed
    float canvasScale = 0;  // pixels per canvas unit
    bool views = false;     // a stop of the view: its floaters are checked
};

// Adds one line of the dump to dumps (keyed by the dump's name); false for another line.
bool ParseLine(const std::string& line, std::map<std::string, Dump>& dumps);

// Rims of the panel art (Scene/Frame/WxH, tools/make_world_art.py): its inner area starts
// this many canvas units inside each edge of the sprite.
constexpr float kFrameRim = 16;
// Pixels every element keeps from each edge of the safe area.
constexpr float kEdgeMargin = 8;

// The rules broken in one dump, one line each.
std::vector<std::string> Check(const Shape& shape, const Dump& dump);

// The world items the player taps or reads (each fabricator, its label and buy area, the
// gate) that no stop of the view shows whole and clear of the head-up display: each must
// come out from behind the pinned buttons at one stop at least.
std::vector<std::string> CheckKeptInView(const Shape& shape, const std::vector<Dump>& stops);

}  // namespace layout_rules
