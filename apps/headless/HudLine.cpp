/*
 * Builds the HUD line by appending padded pieces to the caller's string, which is not cleared
 * here, so a reused buffer must be emptied first.
 */
#include "HudLine.h"

#include <cstring>

namespace {

// Left-aligned in at least `width` characters; a longer text is kept whole.
void Field(std::string& out, const char* text, size_t width) {
    size_t n = std::strlen(text);
    out.append(text, n);
    if (n < width) out.append(width - n, ' ');
}

}  // namespace

void AppendHudLine(std::string& out, long second, const char* income, const char* perSecond,
                   const char* parts, const char* boost, size_t walkers) {
    std::string t = std::to_string(second);
    out += "t=";
    // The test guards the unsigned subtraction: 42 gets two spaces, while 12345 would wrap 4 - 5
    // to a huge count.
    if (t.size() < 4) out.append(4 - t.size(), ' ');
    out += t;
    out += "s  income ";
    Field(out, income, 10);
    out += "  ";
    Field(out, perSecond, 12);
    out += "  parts ";
    Field(out, parts, 10);
    out += "  boost ";
    Field(out, boost, 6);
    out += "  walkers ";
    out += std::to_string(walkers);
    out += '\n';
}
