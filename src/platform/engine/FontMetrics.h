#pragma once

#include <string_view>

// Widths of the game's font, for laying text out in the engine: a label too wide for its
// box is shrunk here, so every backend draws it at the same size. Figures are in ems
// (multiples of the font size), read from the font by tools/make_font_metrics.py.
namespace font_metrics {

struct Advance {
    char32_t code;
    float width;  // ems
};
extern const float kLineHeight;       // ems from one line to the next
extern const float kAscent;           // ems above the baseline
extern const float kFallbackAdvance;  // a character the table does not hold
extern const Advance kAdvances[];     // sorted by code
extern const int kAdvanceCount;

// Advance of one character, ems.
float AdvanceOf(char32_t code);

struct Extent {
    float width = 0;  // the widest line, ems
    int lines = 0;
};
// Lines are split at '\n'; UTF-8 is decoded (a broken byte counts as one unknown character).
Extent Measure(std::string_view utf8);

}  // namespace font_metrics
