/*
 * Checks two helpers that append a number to an existing string: one writes a whole int, the other
 * a double cut, not rounded, to a number of numerals. Each row compares the complete string
 * afterwards, so text that was there before has to survive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "numbers/StringBuilderExtensions.h"

namespace {

TEST(StringBuilderExtensions, ConvertAndAppendTruncatedCutsToTotalNumerals) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* before;
        double value;
        // The whole part uses up numerals first and the decimals get what is left: 1.25 with 2
        // gives 1.2, 12.9 gives 12. A whole part that is too long stays uncut, and the sign does
        // not count. forceDecimal fills free places with zeros, so 4.0 with 4 gives 4.000.
        int totalNumerals;
        bool forceDecimal;
        const char* after;
    } cases[] = {
        {"", 1.2, 2, false, "1.1"},  // 1.2 is 1.1999.. as a double
        {"", 1.25, 2, false, "1.2"},
        {"", 1.99, 2, false, "1.9"},
        {"", 4.0, 2, false, "4"},
        {"", 4.0, 2, true, "4.0"},
        {"", 4.0, 4, true, "4.000"},
        {"", 12.9, 2, false, "12"},
        {"", 999.9, 2, true, "999"},
        {"", 1.05, 3, false, "1.05"},  // leading zero of the decimals kept
        {"", 1.005, 4, false, "1.004"},
        {"", -0.5, 2, false, "-0.5"},
        {"", -0.05, 2, false, "-0"},
        {"", -1.5, 2, false, "-1.5"},
        {"", -12.5, 2, false, "-12"},
        {"", -0.0, 2, true, "0.0"},
        {"", 0.123456789, 40, false, "0.123456789000000"},  // at most 15 decimals
        {"x", 1.5, 2, false, "x1"},                         // the builder's length counts
        {"", 0.5, 0, true, "0"},
        {"", 0.5, -3, true, "0"},
        {"", kNaN, 2, true, "0.0"},
        {"", 3e9, 2, false, "2147483647"},
        {"", -kInf, 12, true, "-2147483648"},
        {"", 2147483647.5, 12, true, "2147483647.50"},
    };
    for (const auto& c : cases) {
        std::string builder = c.before;
        std::string& result = StringBuilderExtensions::ConvertAndAppendTruncated(
            builder, c.value, c.totalNumerals, c.forceDecimal);
        // The helper returns the string it was given, not a copy.
        EXPECT_EQ(&result, &builder);
        EXPECT_EQ(builder, c.after) << c.value << " " << c.totalNumerals;
    }
}

TEST(StringBuilderExtensions, ConvertAndAppendWritesEveryInt) {
    // The smallest int has no positive counterpart, so negating it before writing digits would
    // overflow.
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {1000, "1000"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& c : cases) {
        std::string builder = "=";
        StringBuilderExtensions::ConvertAndAppend(builder, c.value);
        EXPECT_EQ(builder, std::string("=") + c.text);
    }
}

}  // namespace
