#include "numbers/AlphabeticNotation.h"

#include <cstdio>
#include <cstdlib>

#include "numbers/NumberNotation.h"
#include "numbers/StringBuilderExtensions.h"

namespace {

// Scratch space of the display, shared by every call so that a display allocates nothing but
// the text it returns. Built on first use.
struct DisplayScratch {
    std::string sb;
    std::string alphabeticName;
    char alphabeticChars[7] = {};  // enough letters for every 32-bit magnitude

    DisplayScratch() {
        sb.reserve(16);
        alphabeticName.reserve(12);
    }
};

DisplayScratch& Scratch() {
    static DisplayScratch scratch;
    return scratch;
}

constexpr std::string_view Thousandths = "\xE1\xB5\x97\xCA\xB0";  // "ᵗʰ"

// Writes the name of magnitude m into scratch.alphabeticName and returns it.
const std::string& FillAlphabeticName(std::int32_t m) {
    DisplayScratch& scratch = Scratch();
    std::string& name = scratch.alphabeticName;
    name.clear();
    const std::int64_t size = std::llabs(static_cast<std::int64_t>(m));  // |INT_MIN| fits
    if (size >= 1 && size <= 4) {
        name += AlphabeticNotation::StandardNames[size];
    } else if (size >= 5) {
        // Bijective base 26 counted from 0, like spreadsheet columns: a..z, aa..zz, aaa..
        auto n = static_cast<std::uint64_t>(size - 5);
        char* end = scratch.alphabeticChars + sizeof scratch.alphabeticChars;
        char* p = end;
        while (true) {
            *--p = AlphabeticNotation::Alphabet[n % 26];
            if (n < 26) {
                break;
            }
            n = n / 26 - 1;
        }
        name.append(p, static_cast<std::size_t>(end - p));
    }
    if (m < 0) {
        name += Thousandths;
    }
    return name;
}

constexpr double Tens[17] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                             1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
constexpr std::uint64_t WholeTens[15] = {
    1,           10,           100,           1000,           10000,
    100000,      1000000,      10000000,      100000000,      1000000000,
    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};

std::string WithCents(bool negative, std::uint64_t cents) {
    char text[32];
    char* end = text + sizeof text;
    char* p = end;
    *--p = static_cast<char>('0' + cents % 10);
    *--p = static_cast<char>('0' + cents / 10 % 10);
    *--p = '.';
    std::uint64_t whole = cents / 100;
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative && cents != 0) {
        *--p = '-';
    }
    return std::string(p, end);
}

// Two decimals for values of any size: the 15 significant digits from printf, then the same
// half-away-from-zero rounding as the fast path.
std::string TwoDecimalsSlow(double x) {
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.14e", std::fabs(x));
    // digits: d.dddddddddddddde±X
    std::string significant;
    significant += digits[0];
    significant.append(digits + 2, 14);
    const int exponent = std::atoi(digits + 17);

    std::string whole;
    std::string fraction;
    if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (intDigits >= significant.size()) {
            whole = significant + std::string(intDigits - significant.size(), '0');
        } else {
            whole = significant.substr(0, intDigits);
            fraction = significant.substr(intDigits);
        }
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    }
    const bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
    fraction.resize(2, '0');
    std::string number = whole + fraction;
    if (roundUp) {
        std::size_t i = number.size();
        while (i > 0 && number[i - 1] == '9') {
            number[--i] = '0';
        }
        if (i == 0) {
            number.insert(number.begin(), '1');
        } else {
            ++number[i - 1];
        }
    }
    const bool allZero = number.find_first_not_of('0') == std::string::npos;
    std::string text = (x < 0 && !allZero) ? "-" : "";
    text.append(number, 0, number.size() - 2);
    text += '.';
    text.append(number, number.size() - 2, 2);
    return text;
}

// The two-decimal form: the value rounded to 15 significant digits, then to two decimals, half
// away from zero. Going through 15 digits is what makes 12.345 (stored as 12.34499..) show 12.35
// as a player expects, where printf would show 12.34. Decimal point is always ".".
std::string TwoDecimals(double x) {
    const double a = std::fabs(x);
    if (a == 0) {
        return "0.00";
    }
    // Normal-form coefficients, and the (c < 1, magnitude 1) case scaled by 1000, all land here.
    if (!(a >= 1e-2 && a < 1e6)) {
        return TwoDecimalsSlow(x);
    }
    constexpr double nextTen[7] = {1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5};
    int e = -2;  // 10^e <= a < 10^(e+1)
    while (e < 5 && a >= nextTen[e + 2]) {
        ++e;
    }
    const int s = 14 - e;  // a × 10^s has 15 digits before the point
    const double scale = Tens[s];
    const double p = a * scale;
    const double floorP = std::floor(p);
    // p is within half an ulp (at most 1/16 here) of the exact product. Only near a tie does that
    // matter; there the exact remainder from fma decides, so the result equals exact rounding.
    const double above = (p - floorP) - 0.5;
    bool up = above > 0;
    if (std::fabs(above) <= 0.125) {
        up = above + std::fma(a, scale, -p) >= 0;
    }
    const std::uint64_t significant = static_cast<std::uint64_t>(floorP) + (up ? 1 : 0);
    const std::uint64_t unit = WholeTens[s - 2];
    std::uint64_t cents = significant / unit;
    if ((significant % unit) * 2 >= unit) {
        ++cents;
    }
    return WithCents(x < 0, cents);
}

}  // namespace

std::string FormatTwoDecimals(double value) {
    return TwoDecimals(value);
}

double AlphabeticNotation::Standard() const {
    if (CountsAsZero(coefficient)) {
        return 0.0;
    }
    if (magnitude == 0) {
        return coefficient;
    }
    const double power = std::pow(1000.0, magnitude);
    if (std::isfinite(power) && power >= std::numeric_limits<double>::min()) {
        return power * coefficient;
    }
    // Near the ends of the double range 1000^m alone over- or underflows although the value may
    // not: in two halves (0.01, 103) stays 10^307 instead of infinity and (500, -103) stays exact.
    const std::int32_t half = magnitude / 2;
    return coefficient * std::pow(1000.0, half) * std::pow(1000.0, magnitude - half);
}

std::string AlphabeticNotation::GetAlphabeticMagnitudeName(std::int32_t magnitude) {
    return FillAlphabeticName(magnitude);
}

namespace {
// The letter form of a positive coefficient below 1000 with "K" to "T": the same digits as
// ConvertAndAppendTruncated(.., 2, false) followed by the name, written in one go because
// these are the amounts a player sees most.
std::string ShortLetterForm(double c, std::int32_t m) {
    char text[16];  // at most 3 digits, a point and one, and a short name
    int n = 0;
    const int i = static_cast<int>(c);
    if (i >= 100) text[n++] = static_cast<char>('0' + i / 100);
    if (i >= 10) text[n++] = static_cast<char>('0' + i / 10 % 10);
    text[n++] = static_cast<char>('0' + i % 10);
    if (i < 10) {
        const int f = static_cast<int>((c - i) * 10.0);
        if (f != 0) {
            text[n++] = '.';
            text[n++] = static_cast<char>('0' + f);
        }
    }
    const std::string_view name = AlphabeticNotation::StandardNames[m];
    for (char ch : name) text[n++] = ch;
    return std::string(text, static_cast<size_t>(n));
}
}  // namespace

std::string AlphabeticNotation::ToString() const {
    // A coefficient written straight into the field and not finite shows as zero, (0, 0).
    const bool finite = std::isfinite(coefficient);
    double c = finite ? coefficient : 0.0;
    std::int32_t m = finite ? magnitude : 0;
    if (m == 0) {
        return TwoDecimals(c);
    }
    if (m == 1 && c < 1) {
        return TwoDecimals(c * 1000);
    }
    // Where the letters begin, the powers of ten do, when the player chose them.
    if (const NumberNotation notation = ShownNumberNotation(); notation != NumberNotation::Letters)
        return PowerOfTenForm(c, m, notation);
    // What is left of an amount after a purchase may be under a tenth of its unit, (0.05, 2)
    // for 50K; its one digit would read "0M", so it is shown one magnitude down.
    if (m >= 2 && std::fabs(c) >= 0.01 && std::fabs(c) < 0.1) {
        c *= 1000;
        --m;
    }
    if (c > 0 && c < 1000 && m >= 1 && m <= 4) {
        return ShortLetterForm(c, m);
    }
    std::string& sb = Scratch().sb;
    sb.clear();
    StringBuilderExtensions::ConvertAndAppendTruncated(sb, c, 2, false);
    sb += FillAlphabeticName(m);
    return sb;
}
