/*
 * Compares AppendHudLine with snprintf on one fixed format, so the line must match printf
 * character for character: seconds aligned right, text fields aligned left, and the walker count
 * without padding.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "HudLine.h"

namespace {

// Each field just short of its width, at it and past it, against printf's own padding.
TEST(HudLineTest, PadsLikePrintfOnBothSidesOfEveryWidth) {
    struct Case {
        long second;
        const char* income;
        const char* perSecond;
        const char* parts;
        const char* boost;
        size_t walkers;
    };
    // Widths are minimums and nothing is cut: 10000 takes five characters in %4ld, and an
    // eleven-character income pushes the rest of the line one place right.
    const Case cases[] = {
        {1, "0", "0/S", "0", "00:00", 0},
        {999, "123456789", "12345678901", "123456789", "12345", 9},
        {1000, "1234567890", "123456789012", "1234567890", "123456", 10},
        {10000, "12345678901", "1234567890123", "12345678901", "1234567", 123456},
        {-1, "", "", "?", "?", 1},
        {360000, "576a", "122T/S", "447a", "1:59", 37},
    };
    for (const Case& c : cases) {
        char expected[256];
        std::snprintf(expected, sizeof expected,
                      "t=%4lds  income %-10s  %-12s  parts %-10s  boost %-6s  walkers %zu\n",
                      c.second, c.income, c.perSecond, c.parts, c.boost, c.walkers);
        // The text already there must survive, which shows that the function appends instead of
        // overwriting.
        std::string line = "before ";
        AppendHudLine(line, c.second, c.income, c.perSecond, c.parts, c.boost, c.walkers);
        EXPECT_EQ(line, std::string("before ") + expected) << "second " << c.second;
    }
}

}  // namespace
