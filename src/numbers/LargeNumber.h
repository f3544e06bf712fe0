#pragma once

#include <cstdint>

#include "numbers/AlphabeticNotation.h"

// The step formula code takes from a double to an amount. Same fields, same constructor rule and
// normal form as AlphabeticNotation; converting gives exactly the pair the one-argument
// AlphabeticNotation constructor would give.
struct LargeNumber {
    double coefficient = 0.0;
    std::int32_t magnitude = 0;  // power of 1000

    LargeNumber() = default;
    explicit LargeNumber(double value) {
        const AlphabeticNotation normal(value);
        coefficient = normal.coefficient;
        magnitude = normal.magnitude;
    }

    operator AlphabeticNotation() const { return {coefficient, magnitude}; }
};
