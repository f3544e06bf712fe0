/*
 * Sizes UTF-8 text in ems by adding up table widths code point by code point, so callers multiply
 * by their font size.
 */
#include <algorithm>

#include "platform/engine/FontMetrics.h"

namespace font_metrics {

float AdvanceOf(char32_t code) {
    const Advance* end = kAdvances + kAdvanceCount;
    const Advance* at = std::lower_bound(kAdvances, end, code,
                                         [](const Advance& a, char32_t c) { return a.code < c; });
    // The search may stop at a larger code or at the end, so both are checked.
    return at != end && at->code == code ? at->width : kFallbackAdvance;
}

namespace {

// The next code point of s from i (moved past it); a broken sequence gives one unknown.
char32_t Next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i++);
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0x80 && more == 0) return 0xFFFD;
    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 following bytes: 0xE2 gives 2.
    char32_t code = more == 0 ? b : b & (0x3F >> more);
    for (; more > 0; --more) {
        // The byte that breaks a sequence is not consumed, so a newline there still ends the line.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        code = code << 6 | (byte(i++) & 0x3F);
    }
    return code;
}

}  // namespace

Extent Measure(std::string_view utf8) {
    Extent e;
    if (utf8.empty()) return e;
    e.lines = 1;
    float line = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = Next(utf8, i);
        if (c == '\n') {
            e.width = std::max(e.width, line);
            line = 0;
            ++e.lines;
            continue;
        }
        line += AdvanceOf(c);
    }
    // No newline closes the last line, so its width is taken here.
    e.width = std::max(e.width, line);
    return e;
}

}  // namespace font_metrics
