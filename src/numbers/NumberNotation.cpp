/*
 * Keeps the chosen notation and writes amounts as powers of ten. The choice is one unsynchronised
 * variable for the whole process; AlphabeticNotation::ToString reads it and passes it on to
 * PowerOfTenForm, which depends on its arguments alone.
 */
#include "numbers/NumberNotation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

NumberNotation shown = NumberNotation::Letters;

// floor(a / b) for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Integer division cuts toward zero, so an inexact negative quotient is one too high: -4 / 3
    // gives -1 and becomes -2.
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

std::string_view NumberNotationName(NumberNotation notation) {
    switch (notation) {
        case NumberNotation::Scientific:
            return "Scientific";
        case NumberNotation::Engineering:
            return "Engineering";
        case NumberNotation::Letters:
            break;
    }
    return "Letters";
}

NumberNotation NextNumberNotation(NumberNotation notation) {
    switch (notation) {
        case NumberNotation::Letters:
            return NumberNotation::Scientific;
        case NumberNotation::Scientific:
            return NumberNotation::Engineering;
        case NumberNotation::Engineering:
            break;
    }
    return NumberNotation::Letters;
}

NumberNotation ShownNumberNotation() {
    return shown;
}

void SetShownNumberNotation(NumberNotation notation) {
    shown = notation;
}

std::string PowerOfTenForm(double c, std::int32_t m, NumberNotation notation) {
    if (c == 0 || !std::isfinite(c)) return "0.00";
    // d.ddddddddddde±x: twelve significant digits, correctly rounded.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.11e", std::fabs(c));
    const char significant[3] = {digits[0], digits[2], digits[3]};
    // Index 14 is the exponent's sign. (12.3, 4) prints as 1.23...e+01, giving 3 * 4 + 1 = 13. The
    // sum is 64-bit because 3 * m can leave the 32-bit range.
    const std::int64_t exponent = 3 * static_cast<std::int64_t>(m) + std::atoi(digits + 14);
    const std::int64_t shownExponent =
        notation == NumberNotation::Engineering ? 3 * FloorDiv(exponent, 3) : exponent;
    // Scientific gives 1, engineering 1 to 3: exponent 13 is shown as 12, leaving two digits,
    // "12.3e12".
    const auto whole = static_cast<int>(exponent - shownExponent) + 1;  // digits before the point

    std::string text = c < 0 ? "-" : "";
    text.append(significant, static_cast<std::size_t>(whole));
    if (whole < 3) {
        text += '.';
        text.append(significant + whole, static_cast<std::size_t>(3 - whole));
    }
    text += 'e';
    text += std::to_string(shownExponent);
    return text;
}
