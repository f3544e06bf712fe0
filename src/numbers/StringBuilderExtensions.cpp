#include "numbers/StringBuilderExtensions.h"

#include <cmath>
#include <limits>

namespace StringBuilderExtensions {

namespace {

// Characters go straight into the builder in reading order: building a piece elsewhere and
// copying it in costs more than the digits themselves at these lengths (a few characters).
struct Digits {
    std::string& builder;

    void Put(char c) { builder.push_back(c); }
    void Put(std::uint64_t value);
    void Zeros(int count) {
        while (count-- > 0) {
            builder.push_back('0');
        }
    }
};

int DigitCount(std::uint64_t value) {
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

void Digits::Put(std::uint64_t value) {
    std::uint64_t power = 1;
    while (value / power >= 10) {
        power *= 10;
    }
    for (; power != 0; power /= 10) {
        builder.push_back(characters[value / power % 10]);
    }
}

void PutInt(Digits& digits, std::int32_t value) {
    std::int64_t wide = value;  // so that |INT_MIN| is representable
    if (wide < 0) {
        digits.Put('-');
        wide = -wide;
    }
    digits.Put(static_cast<std::uint64_t>(wide));
}

}  // namespace

std::string& ConvertAndAppend(std::string& builder, std::int32_t value) {
    Digits digits{builder};
    PutInt(digits, value);
    return builder;
}

std::string& ConvertAndAppendTruncated(std::string& builder, double value, int totalNumerals,
                                       bool forceDecimal) {
    if (std::isnan(value)) {
        value = 0.0;
    }
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    const bool fits = value > lowest - 1.0 && value < highest + 1.0;
    std::int32_t i;
    if (fits) {
        i = static_cast<std::int32_t>(value);
    } else {
        i = value < 0 ? std::numeric_limits<std::int32_t>::min()
                      : std::numeric_limits<std::int32_t>::max();
    }

    Digits digits{builder};
    const bool negative = value < 0;  // false for -0, which shows as 0
    if (negative && i == 0) {
        digits.Put('-');
    }
    PutInt(digits, i);
    const std::int64_t used = static_cast<std::int64_t>(builder.size()) - (negative ? 1 : 0);
    if (!fits || used >= totalNumerals) {
        return builder;
    }

    int k = static_cast<int>(totalNumerals - used);
    if (k > 15) {
        k = 15;
    }
    // Cut on the double product, not on the decimal text: 1.2 is 1.1999.. and shows as 1.1.
    const double scaled = std::fabs((value - i) * static_cast<double>(Powers[k]));
    const auto f = static_cast<std::uint64_t>(scaled);  // |value - i| < 1, so below 10^15
    if (f == 0) {
        if (forceDecimal) {
            digits.Put('.');
            digits.Zeros(k);
        }
        return builder;
    }
    digits.Put('.');
    digits.Zeros(k - DigitCount(f));
    digits.Put(f);
    return builder;
}

}  // namespace StringBuilderExtensions
