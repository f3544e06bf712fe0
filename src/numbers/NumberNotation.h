#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How amounts are shown: with the letters (1.2M, 35aa), or as a power of ten, scientific
// (1.23e15) or engineering (123e12, the power a multiple of three). Only the display changes;
// the amounts and what is saved of them stay the same.
enum class NumberNotation : std::int32_t {
    Letters = 0,
    Scientific = 1,
    Engineering = 2,
};

inline constexpr NumberNotation kNumberNotations[] = {
    NumberNotation::Letters, NumberNotation::Scientific, NumberNotation::Engineering};

// "Letters", "Scientific", "Engineering": what the settings screen calls them.
std::string_view NumberNotationName(NumberNotation notation);
// The one after notation, the last followed by the first.
NumberNotation NextNumberNotation(NumberNotation notation);

// The notation every amount of the game is shown in (AlphabeticNotation::ToString); the
// settings choose it. Game thread only, like the display itself.
NumberNotation ShownNumberNotation();
void SetShownNumberNotation(NumberNotation notation);

// c × 1000^m as a power of ten with three significant digits, cut and not rounded (an amount
// never shows more than it is): "1.23e15", "12.3e12" or "123e12" in engineering, "4.00e-3"
// below one. The coefficient is read to 12 significant digits first, so that its binary
// representation does not show (1.23 is 1.2299..., and still shows 1.23). A zero shows 0.00.
std::string PowerOfTenForm(double c, std::int32_t m, NumberNotation notation);
