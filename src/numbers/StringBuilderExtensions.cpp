#include "numbers/StringBuilderExtensions.h"

#include <cmath>
#include <limits>

namespace StringBuilderExtensions {

namespace {

void AppendDigits(std::string& builder, std::uint64_t value) {
    char digits[20];
    char* end = digits + sizeof digits;
    char* p = end;
    do {
        *--p = characters[value % 10];
        value /= 10;
    } while (value != 0);
    builder.append(p, end);
}

int DigitCount(std::uint64_t value) {
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

}  // namespace

std::string& ConvertAndAppend(std::string& builder, std::int32_t value) {
    // Widened so that |INT_MIN| is representable.
    std::int64_t wide = value;
    if (wide < 0) {
        builder += '-';
        wide = -wide;
    }
    AppendDigits(builder, static_cast<std::uint64_t>(wide));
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

    const bool negative = value < 0;  // false for -0, which shows as 0
    if (negative && i == 0) {
        builder += '-';
    }
    ConvertAndAppend(builder, i);
    const auto used = static_cast<std::int64_t>(builder.size()) - (negative ? 1 : 0);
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
            builder += '.';
            builder.append(static_cast<std::size_t>(k), '0');
        }
        return builder;
    }
    builder += '.';
    const int padding = k - DigitCount(f);
    if (padding > 0) {
        builder.append(static_cast<std::size_t>(padding), '0');
    }
    AppendDigits(builder, f);
    return builder;
}

}  // namespace StringBuilderExtensions
