#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Every amount of the economy: coefficient × 1000^magnitude, shown as 1.2M or 35aa.
//
// Normal form, kept by Fix and therefore by every constructor and operation: the coefficient is
// 0, or 0.01 <= |coefficient| < 1000. The lower bound is 0.01 on purpose, so 500 may be held as
// (500, 0) or (0.5, 1) depending on how it was computed, and the two display differently.
//
// Values nothing can hold become zero, the pair (0, 0):
//  - a coefficient that is not finite (±infinity or NaN, e.g. 0 ÷ 0, an overflowing product, a
//    NaN operand or a NaN read back from a save). CountsAsZero below is that rule; isZero,
//    Standard and ToString read such a coefficient as zero too, should one be written into the
//    field directly.
//  - a magnitude that would leave the 32-bit range (Fix carrying past INT_MAX, a ÷ b with
//    magnitudes of opposite extremes, adding at the top magnitude). Overflow becomes zero like an
//    overflowing product does; underflow is zero anyway.
// Negative zero is stored as +0, so nothing ever shows "-0.00".
//
// Amounts are compared by subtracting and testing static_cast<double>(difference) > 0; there is
// deliberately no ordering or equality operator. The arithmetic is inline and allocates nothing.
struct AlphabeticNotation {
    double coefficient = 0.0;
    std::int32_t magnitude = 0;  // power of 1000

    static constexpr double Powers[16] = {1e0,  1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21,
                                          1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45};
    static constexpr std::string_view StandardNames[5] = {"", "K", "M", "B", "T"};
    static constexpr char Alphabet[26] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i',
                                          'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
                                          's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};
    // Operands this many magnitudes (10^48) apart: the smaller one is dropped.
    static constexpr std::int64_t PrecisionCutOff = 16;

    AlphabeticNotation() = default;
    // Implicit on purpose: amounts are built from formula doubles everywhere.
    AlphabeticNotation(double value) { Set(value, 0); }
    AlphabeticNotation(double coefficient, std::int32_t magnitude) { Set(coefficient, magnitude); }

    static AlphabeticNotation zero() { return {}; }
    bool isZero() const { return CountsAsZero(coefficient); }

    // The one rule for coefficients that cannot be held: zero, infinite and NaN all mean nothing.
    static bool CountsAsZero(double c) { return c == 0.0 || !std::isfinite(c); }

    // Normalises in place. A coefficient that counts as zero leaves (0, 0); an exact zero keeps
    // the magnitude, as normalising never moves a zero. See the header note for overflow.
    static void Fix(double& coefficient, std::int32_t& magnitude) {
        std::int64_t wide = magnitude;
        FixWide(coefficient, wide);
        magnitude = static_cast<std::int32_t>(wide);
    }

    // The value as a double; beyond the double range it is ±infinity.
    double Standard() const;
    explicit operator double() const { return Standard(); }

    // The display form, in the notation the player chose (numbers/NumberNotation.h): below a
    // thousand (magnitude 0, or 1 with a coefficient under 1) the two-decimal form, above it the
    // letters or a power of ten. Uses shared scratch buffers: not re-entrant, game thread only.
    std::string ToString() const;
    // "" for 0, K M B T for 1..4, then a..z, aa..zz, aaa.. (bijective base 26) from 5 on; a
    // negative magnitude gets "ᵗʰ" (thousandths). Covers every 32-bit magnitude, INT_MIN too.
    static std::string GetAlphabeticMagnitudeName(std::int32_t magnitude);

    friend AlphabeticNotation operator+(AlphabeticNotation a, AlphabeticNotation b) {
        return Combine(a, b, 1.0);
    }
    friend AlphabeticNotation operator+(AlphabeticNotation a, double b) {
        return a + AlphabeticNotation(b);
    }
    friend AlphabeticNotation operator-(AlphabeticNotation a, AlphabeticNotation b) {
        return Combine(a, b, -1.0);
    }
    friend AlphabeticNotation operator*(AlphabeticNotation a, double x) {
        return Make(a.coefficient * x, a.magnitude);
    }
    friend AlphabeticNotation operator/(AlphabeticNotation a, double x) {
        return Make(a.coefficient / x, a.magnitude);
    }
    friend AlphabeticNotation operator/(AlphabeticNotation a, AlphabeticNotation b) {
        // 64-bit so that magnitudes at opposite extremes cannot overflow before Fix sees them.
        return Make(a.coefficient / b.coefficient,
                    static_cast<std::int64_t>(a.magnitude) - b.magnitude);
    }

private:
    static AlphabeticNotation Make(double c, std::int64_t m) {
        AlphabeticNotation r;
        r.Set(c, m);
        return r;
    }

    // The constructor rule.
    void Set(double c, std::int64_t m) {
        FixWide(c, m);
        if (c == 0.0) {
            m = 0;
        }
        coefficient = c;
        magnitude = static_cast<std::int32_t>(m);
    }

    // Fix on a 64-bit magnitude; leaves (0, 0) when the result is outside the 32-bit range.
    static void FixWide(double& c, std::int64_t& m) {
        if (CountsAsZero(c)) {
            if (c != 0.0) {  // infinite or NaN: nothing of the magnitude is meaningful
                m = 0;
            }
            c = 0.0;  // also turns -0 into +0
            return;
        }
        double a = std::fabs(c);
        while (a < 0.01) {
            --m;
            c *= 1000;
            a *= 1000;
        }
        while (a >= 1000) {
            ++m;
            c /= 1000;
            a /= 1000;
        }
        if (m > std::numeric_limits<std::int32_t>::max() ||
            m < std::numeric_limits<std::int32_t>::min()) {
            c = 0.0;
            m = 0;
        }
    }

    // a + sign·b. The gap is 64-bit so that opposite extremes cannot overflow. Written as
    // "larger + smaller / 1000^gap" for every case (a gap of 0 divides by an exact 1, and
    // x - y == -(y - x) in IEEE arithmetic), so the result is the same as taking each case apart,
    // without a branch to mispredict on mixed magnitudes.
    static AlphabeticNotation Combine(AlphabeticNotation a, AlphabeticNotation b, double sign) {
        const std::int64_t d = static_cast<std::int64_t>(a.magnitude) - b.magnitude;
        const double cb = sign * b.coefficient;
        const bool aLeads = d >= 0;
        const std::int64_t gap = aLeads ? d : -d;
        const double larger = aLeads ? a.coefficient : cb;
        const double smaller = aLeads ? cb : a.coefficient;
        const double scaled = smaller / Powers[gap < PrecisionCutOff ? gap : 0];
        const double c = gap < PrecisionCutOff ? larger + scaled : larger;
        return Make(c, aLeads ? a.magnitude : b.magnitude);
    }
};

// The two-decimal fixed-point form ("F2") the display uses for small amounts, for other
// figures the screens show (trip times): 12.345 gives "12.35", always with ".".
std::string FormatTwoDecimals(double value);
