/*
 * Pins down a number type that holds an amount as a coefficient times 1000 to the power of its
 * magnitude: how it shows, calculates, names its magnitudes and treats NaN, infinity and extreme
 * magnitudes. Most tests are tables whose rows build the value, often with the operator under
 * test, and a loop then compares the text or the stored pair. Two sweeps check the display against
 * a separate result: integer rounding for plain amounts, and the string builder plus the magnitude
 * name for lettered ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/AlphabeticNotation.h"
#include "numbers/LargeNumber.h"
#include "numbers/StringBuilderExtensions.h"

namespace {

using AN = AlphabeticNotation;

// From these ends one more carry, or the difference of two magnitudes, no longer fits 32 bits.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Exact pair comparison; -0 and +0 are told apart on purpose.
void ExpectPair(const AN& actual, double coefficient, std::int32_t magnitude,
                const std::string& label) {
    EXPECT_EQ(actual.magnitude, magnitude) << label;
    // There is no tolerance, so the tables write inexact expectations as double operations, such
    // as (1 - 0.9995) * 1000. A NaN that survived fails here too, since NaN equals nothing.
    EXPECT_EQ(actual.coefficient, coefficient) << label;
    EXPECT_EQ(std::signbit(actual.coefficient), std::signbit(coefficient)) << label;
}

struct DisplayCase {
    const char* label;
    AN value;
    const char* shown;
};

TEST(AlphabeticNotationDisplay, ShowsEachAmountInItsForm) {
    const AN million(1'000'000.0);
    // Without a letter an amount is rounded to two decimals; with one it is cut to two numerals,
    // though a longer whole part stays: 12,345 is held as (12.345, 1) and shows 12K. Magnitude 1
    // gets its letter only from a coefficient of 1 up, so (0.5, 1) is multiplied out to 500.00.
    // That comparison is signed, which is why -1,500, held as (-1.5, 1), also shows in full.
    const std::vector<DisplayCase> cases = {
        // Built from a double.
        {"0", AN(0.0), "0.00"},
        {"0.5", AN(0.5), "0.50"},
        {"12.345 rounds up on its decimal value", AN(12.345), "12.35"},
        {"999.999 rounds to 1000.00", AN(999.999), "1000.00"},
        {"1,000", AN(1000.0), "1K"},
        {"1,200 is cut on the double product", AN(1200.0), "1.1K"},
        {"1,234", AN(1234.0), "1.2K"},
        {"1,500", AN(1500.0), "1.5K"},
        {"4,100 drops a zero decimal", AN(4100.0), "4K"},
        {"12,345", AN(12345.0), "12K"},
        {"999,999", AN(999999.0), "999K"},
        {"1,234,567", AN(1234567.0), "1.2M"},
        {"10^9", AN(1e9), "1B"},
        {"1.5 x 10^12", AN(1.5e12), "1.5T"},
        {"2.5 x 10^15", AN(2.5e15), "2.5a"},
        {"10^16", AN(1e16), "10a"},
        {"10^18", AN(1e18), "1b"},
        {"3.7 x 10^45", AN(3.7e45), "3.7k"},
        {"1.23 x 10^93", AN(1.23e93), "1.2aa"},
        {"10^100", AN(1e100), "10ac"},
        {"1.7 x 10^308", AN(1.7e308), "170ct"},
        {"500", AN(500.0), "500.00"},
        {"50,000", AN(50000.0), "50K"},
        {"0.004 is thousandths", AN(0.004), "4K\xE1\xB5\x97\xCA\xB0"},
        // The same amount held another way shows differently.
        {"(0.5, 1)", AN(0.5, 1), "500.00"},
        {"1,000,000 - 950,000 is (0.05, 2)", million - AN(950000.0), "50K"},
        {"(0.5, 2)", AN(0.5, 2), "0.5M"},
        {"1000 - 999.5", AN(1000.0) - AN(999.5), "0.50"},
        {"2000 - 1999", AN(2000.0) - AN(1999.0), "1.00"},
        {"999 + 1", AN(999.0) + 1.0, "1K"},
        // Signs and the small end.
        {"-0.5", AN(-0.5), "-0.50"},
        {"-1,500: magnitude 1 and coefficient below 1", AN(-1500.0), "-1500.00"},
        {"-1.5M", AN(-1.5e6), "-1.5M"},
        {"(-0.5, 2) keeps its sign", AN(-0.5, 2), "-0.5M"},
        {"(0.5, -1) below a thousandth", AN(0.5, -1), "0.5K\xE1\xB5\x97\xCA\xB0"},
        {"(0.01, 0)", AN(0.01, 0), "0.01"},
        {"(0.999995, 1) rounds across the thousand", AN(0.999995, 1), "1000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.shown) << c.label;
    }
}

// A coefficient under a tenth at magnitude 2 or more would show a lone zero digit ("0M" for
// 50K): it shows one magnitude down. The stored pair stays as it is.
TEST(AlphabeticNotationDisplay, UnderATenthOfItsUnitShowsOneMagnitudeDown) {
    // The shift multiplies the coefficient by 1000 and the usual cut follows: (0.0999, 2) becomes
    // 99.9 at magnitude 1 and shows 99K, not 100K. The edge is tested on the size without the
    // sign, otherwise -0.1 would shift as well.
    const struct {
        AN value;
        const char* shown;
    } cases[] = {
        {AN(0.05, 2), "50K"},
        {AN(0.02, 6), "20a"},
        {AN(0.05, 5), "50T"},
        // The edge at 0.01: its last value and the first one below (held one magnitude down).
        {AN(0.01, 2), "10K"},
        {AN(0.0099, 2), "9.9K"},
        // The edge at 0.1: the first value that keeps its form, and the last one that does not.
        {AN(0.1, 2), "0.1M"},
        {AN(0.0999, 2), "99K"},
        {AN(0.1, 6), "0.1b"},
        {AN(0.0999, 6), "99a"},
        // Magnitude 1 keeps its own rule (two decimals); magnitude 2 is the first shifted.
        {AN(0.05, 1), "50.00"},
        {AN(0.05, 2), "50K"},
        // Negative amounts, on both sides of both edges.
        {AN(-0.05, 2), "-50K"},
        {AN(-0.02, 6), "-20a"},
        {AN(-0.01, 2), "-10K"},
        {AN(-0.0999, 2), "-99K"},
        {AN(-0.1, 2), "-0.1M"},
        {AN(-0.05, 1), "-50.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.shown) << c.value.coefficient << ", " << c.value.magnitude;
    }
    // The subtraction leaves about 0.05, above the 0.01 where the pair itself would move down, so
    // the magnitude stays 2 and only the text shifts. The tolerance is there because 1.2 - 1.15 is
    // not exactly 0.05 in doubles.
    const AN rest = AN(1.2, 2) - AN(1.15, 2);
    EXPECT_EQ(rest.ToString(), "50K");
    EXPECT_EQ(rest.magnitude, 2);
    EXPECT_NEAR(rest.coefficient, 0.05, 1e-12);
}

// Every three-decimal amount from 0.010 to 999.999, and the same scaled into magnitude 1: the
// display must round the decimal value half away from zero, whatever the double holds.
TEST(AlphabeticNotationDisplay, TwoDecimalsRoundTheDecimalValueHalfAwayFromZero) {
    // The step of 7 shares no factor with 10, so the last digit takes all ten values in turn, the
    // ties at 5 included, and the run stays short.
    for (std::int64_t thousandths = 10; thousandths < 1'000'000; thousandths += 7) {
        // Integer arithmetic keeps the expectation free of double rounding: 12345 thousandths give
        // 12350 / 10 = 1235 cents, so 12.35.
        const std::int64_t cents = (thousandths + 5) / 10;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%lld.%02lld", static_cast<long long>(cents / 100),
                      static_cast<long long>(cents % 100));
        const double value = static_cast<double>(thousandths) / 1000.0;
        ASSERT_EQ(AN(value).ToString(), expected) << value;
        ASSERT_EQ(AN(-value).ToString(), std::string("-") + expected) << -value;
        // From 10 up, the divided coefficient is at least 0.01 and stays at magnitude 1; a smaller
        // one would be moved back to magnitude 0 by the constructor and repeat the check above.
        // 12.345 becomes (0.012345, 1), and scaling it back must not disturb the rounding.
        if (value >= 10) {
            ASSERT_EQ(AN(value / 1000.0, 1).ToString(), expected) << value;
        }
    }
}

TEST(AlphabeticNotationDisplay, AmountsOutsideTheNormalFormStillShowTwoDecimals) {
    // Only a field written directly can hold these; the slow path must agree with the fast one.
    const struct {
        double coefficient;
        // Ties go away from zero here too: 1234567.125 ends in .13. An amount that rounds to
        // nothing drops its sign, so -0.004 shows 0.00.
        const char* shown;
    } cases[] = {
        {2.5e6, "2500000.00"},
        {1234567.125, "1234567.13"},
        {1e20, "100000000000000000000.00"},
        {0.004, "0.00"},
        {0.005, "0.01"},
        {-0.004, "0.00"},
        {0.0049999, "0.00"},
        {999999.995, "1000000.00"},
    };
    for (const auto& c : cases) {
        // Writing the field after construction skips normalisation; AN(2.5e6) would become (2.5,
        // 2) and show a letter.
        AN value;
        value.coefficient = c.coefficient;
        EXPECT_EQ(value.ToString(), c.shown) << c.coefficient;
    }
}

enum class Op { Add, AddDouble, Subtract, Multiply, DivideDouble, Divide };

// The operation decides which of b and x is read; the row fills the other with none or 0.
struct ArithmeticCase {
    const char* label;
    AN a;
    Op op;
    AN b;      // for the AlphabeticNotation operand
    double x;  // for the double operand
    double coefficient;
    std::int32_t magnitude;
};

AN Apply(const ArithmeticCase& c) {
    switch (c.op) {
        case Op::Add:
            return c.a + c.b;
        case Op::AddDouble:
            return c.a + c.x;
        case Op::Subtract:
            return c.a - c.b;
        case Op::Multiply:
            return c.a * c.x;
        case Op::DivideDouble:
            return c.a / c.x;
        case Op::Divide:
            return c.a / c.b;
    }
    return {};
}

// The normal form keeps the size of the coefficient from 0.01 up to, but not including, 1000. A
// result carries at 1000 but moves down only below 0.01, so (1, 1) / 4 stays at 0.25 while (1, 1)
// / 400 gives 0.0025 and becomes (2.5, 0).
TEST(AlphabeticNotationArithmetic, KeepsTheNormalFormAndTheCutOff) {
    const AN none;
    // Addition and subtraction bring the smaller magnitude up to the larger: 500 becomes 0.0005 at
    // magnitude 2, hence 1.0005. From 16 magnitudes apart the smaller operand is dropped. The
    // double borrow goes from 0.000005 to 0.005, still under 0.01, and then to 5 at magnitude -1.
    // Infinite products and divisions by zero end as (0, 0).
    const std::vector<ArithmeticCase> cases = {
        {"same magnitude", AN(1.5, 3), Op::Add, AN(2.25, 3), 0, 3.75, 3},
        {"999 + 1 carries", AN(999.0), Op::AddDouble, none, 1.0, 1, 1},
        {"smaller right operand is scaled", AN(1, 2), Op::Add, AN(500.0), 0, 1.0005, 2},
        {"smaller left operand is scaled", AN(500.0), Op::Add, AN(1, 2), 0, 1.0005, 2},
        {"15 magnitudes apart still counts", AN(1, 15), Op::Add, AN(1.0), 0, 1 + 1e-45, 15},
        {"(1, 20) + 5 drops the 5", AN(1, 20), Op::AddDouble, none, 5.0, 1, 20},
        {"5 + (1, 20) drops the 5", AN(5.0), Op::Add, AN(1, 20), 0, 1, 20},
        {"1000 - 999.5 keeps the rounding", AN(1000.0), Op::Subtract, AN(999.5), 0,
         (1 - 0.9995) * 1000, 0},
        {"1,000,000 - 950,000 keeps a small coefficient", AN(1e6), Op::Subtract, AN(950000.0), 0,
         1 - 0.95, 2},
        {"(5, 16) - 1 drops the 1", AN(5, 16), Op::Subtract, AN(1.0), 0, 5, 16},
        {"0 - (5, 16)", AN(0.0), Op::Subtract, AN(5, 16), 0, -5, 16},
        {"1 - (5, 3)", AN(1.0), Op::Subtract, AN(5, 3), 0, 1e-9 - 5, 3},
        {"x - x is +0 with magnitude 0", AN(7, 9), Op::Subtract, AN(7, 9), 0, 0, 0},
        {"a borrow moves down twice", AN(1, 1), Op::Subtract, AN(999.995), 0,
         (1 - 0.999995) * 1000 * 1000, -1},
        {"product carries", AN(2, 1), Op::Multiply, none, 600.0, 1.2, 2},
        {"product below 0.01 moves down", AN(2, 1), Op::Multiply, none, 0.001, 2, 0},
        {"product by zero", AN(2, 1), Op::Multiply, none, 0.0, 0, 0},
        {"product overflowing to infinity", AN(500.0), Op::Multiply, none, 1e308, 0, 0},
        {"quotient by a double stays above 0.01", AN(1, 1), Op::DivideDouble, none, 4.0, 0.25, 1},
        {"quotient by a double moves down", AN(1, 1), Op::DivideDouble, none, 400.0, 2.5, 0},
        {"quotient by zero", AN(1, 1), Op::DivideDouble, none, 0.0, 0, 0},
        {"quotient of amounts subtracts magnitudes", AN(6, 3), Op::Divide, AN(2, 1), 0, 3, 2},
        {"quotient of amounts moves down", AN(1, 3), Op::Divide, AN(400, 1), 0, 2.5, 1},
        {"nonzero by a zero amount", AN(5, 2), Op::Divide, AN(), 0, 0, 0},
    };
    for (const auto& c : cases) {
        ExpectPair(Apply(c), c.coefficient, c.magnitude, c.label);
    }
}

TEST(AlphabeticNotationArithmetic, ConstructorsNormaliseAndZeroIsZero) {
    const struct {
        const char* label;
        // The LargeNumber rows initialise this field from another type, so the table also needs
        // that conversion to be implicit.
        AN value;
        double coefficient;
        std::int32_t magnitude;
    } cases[] = {
        {"824", AN(824.0), 824, 0},
        {"LargeNumber 824", LargeNumber(824.0), 824, 0},
        {"LargeNumber 1.5e12", LargeNumber(1.5e12), 1.5, 4},
        {"(0.5, 1) stays above 0.01", AN(0.5, 1), 0.5, 1},
        {"0.005 moves down", AN(0.005), 0.005 * 1000, -1},
        {"(1500, 0) moves up", AN(1500, 0), 1.5, 1},
        {"(-1500, 2) moves up", AN(-1500, 2), -1.5, 3},
        {"(0, 7) is (0, 0)", AN(0, 7), 0, 0},
        {"+inf", AN(kInf), 0, 0},
        {"(-inf, 4)", AN(-kInf, 4), 0, 0},
        {"default", AN(), 0, 0},
        {"zero()", AN::zero(), 0, 0},
    };
    for (const auto& c : cases) {
        ExpectPair(c.value, c.coefficient, c.magnitude, c.label);
    }
    EXPECT_TRUE(AN::zero().isZero());
    EXPECT_TRUE((AN(3, 4) - AN(3, 4)).isZero());
    EXPECT_FALSE(AN(0.01, -5).isZero());

    // Fix works in place on a separate coefficient and magnitude. It leaves the 6 here, while (0,
    // 7) above comes out of the constructor as (0, 0), so clearing a zero's magnitude is done
    // outside Fix.
    double c = 0;
    std::int32_t m = 6;
    AN::Fix(c, m);
    EXPECT_EQ(m, 6) << "Fix leaves the magnitude of an exact zero";
}

TEST(AlphabeticNotationArithmetic, ConvertsToDouble) {
    // 1000^102 is 1e306 and still fits a double; one magnitude more is 1e309 and converts to
    // infinity with the amount's sign. (1, -200) would be 1e-600 and converts to zero.
    const struct {
        AN value;
        double expected;
    } cases[] = {
        {AN(), 0.0},          {AN(12.5), 12.5},   {AN(1.5, 4), 1.5e12},
        {AN(-2, 3), -2e9},    {AN(4, -1), 0.004}, {AN(1.7e308), 1.7e308},
        {AN(1, 102), 1e306},  {AN(1, 103), kInf},  // beyond the double range
        {AN(-1, 200), -kInf}, {AN(1, -200), 0.0},
    };
    for (const auto& c : cases) {
        const AN& v = c.value;
        EXPECT_DOUBLE_EQ(v.Standard(), c.expected) << v.coefficient << "e" << v.magnitude;
        EXPECT_EQ(static_cast<double>(v), v.Standard());
    }
}

TEST(AlphabeticNotationNames, FollowBijectiveBase26AfterTheStandardNames) {
    const char* th = "\xE1\xB5\x97\xCA\xB0";
    // Letters count from magnitude 5, with a = 1 to z = 26 and no digit for zero. Magnitude 31 is
    // number 27, or 1 * 26 + 1, so aa; 102 is number 98, or 3 * 26 + 20, so ct. From z to aa
    // onwards, rows sit on both sides of each change of length.
    const struct {
        std::int32_t magnitude;
        std::string name;
    } cases[] = {
        {0, ""},
        {1, "K"},
        {2, "M"},
        {3, "B"},
        {4, "T"},
        {5, "a"},
        {6, "b"},
        {15, "k"},
        {30, "z"},
        {31, "aa"},
        {56, "az"},
        {57, "ba"},
        {100, "cr"},
        {102, "ct"},
        {706, "zz"},
        {707, "aaa"},
        {18282, "zzz"},
        {18283, "aaaa"},
        {475258, "zzzz"},
        {475259, "aaaaa"},
        {12356634, "zzzzz"},
        {12356635, "aaaaaa"},
        {321272410, "zzzzzz"},
        {321272411, "aaaaaaa"},
        {1000000, "bdwgj"},
        {kMax, "fxshrxs"},
        {-1, std::string("K") + th},
        {-5, std::string("a") + th},
        {-707, std::string("aaa") + th},
        {kMin, std::string("fxshrxt") + th},  // |INT_MIN| has no 32-bit int of its own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AN::GetAlphabeticMagnitudeName(c.magnitude), c.name) << c.magnitude;
    }
}

TEST(AlphabeticNotationNames, NextMagnitudeIsTheNextName) {
    // Walks every name up to four letters: each is the previous one counted up by one letter.
    std::string expected = "a";
    for (std::int32_t m = 5; m < 475259; ++m) {
        ASSERT_EQ(AN::GetAlphabeticMagnitudeName(m), expected) << m;
        std::size_t i = expected.size();
        // Counts like an odometer: trailing z's turn to a and the letter before them goes up, so
        // az becomes ba. If all letters were z, i reaches 0 and the name grows, so zz becomes aaa.
        while (i > 0 && expected[i - 1] == 'z') {
            expected[--i] = 'a';
        }
        if (i == 0) {
            expected.insert(expected.begin(), 'a');
        } else {
            ++expected[i - 1];
        }
    }
}

// Inputs that once meant NaN in the economy or undefined behaviour in the arithmetic; every one
// runs under UBSan in the asan preset.
TEST(AlphabeticNotationBadInputs, NeverSurviveAndNeverOverflow) {
    // A result that is not finite, or whose magnitude would leave the 32-bit range, becomes (0,
    // 0). (1500, INT_MAX) needs one magnitude more and is lost, while INT_MAX - 1 minus -1 lands
    // exactly on INT_MAX and is kept. Adding a NaN or infinite double instead leaves the amount as
    // it was.
    const struct {
        const char* label;
        AN value;
        double coefficient;
        std::int32_t magnitude;
    } cases[] = {
        {"0 / 0 of amounts", AN() / AN(), 0, 0},
        {"0 / 0.0", AN() / 0.0, 0, 0},
        {"NaN constructed", AN(kNaN), 0, 0},
        {"NaN read back as a pair", AN(kNaN, 12), 0, 0},
        {"times NaN", AN(5, 3) * kNaN, 0, 0},
        {"divided by NaN", AN(5, 3) / kNaN, 0, 0},
        {"plus a NaN double is like plus infinity: nothing", AN(5, 3) + kNaN, 5, 3},
        {"plus an infinite double", AN(5, 3) + kInf, 5, 3},
        {"Fix carrying past INT_MAX", AN(1500, kMax), 0, 0},
        {"product carrying past INT_MAX", AN(999, kMax) * 10.0, 0, 0},
        {"sum carrying past INT_MAX", AN(999, kMax) + AN(1, kMax), 0, 0},
        {"Fix moving below INT_MIN", AN(0.001, kMin), 0, 0},
        {"quotient with magnitude above INT_MAX", AN(1, kMax) / AN(1, kMin), 0, 0},
        {"quotient with magnitude below INT_MIN", AN(1, kMin) / AN(1, kMax), 0, 0},
        {"quotient at exactly INT_MAX", AN(1, kMax - 1) / AN(1, -1), 1, kMax},
        {"sum of opposite extremes drops the smaller", AN(1, kMax) + AN(1, kMin), 1, kMax},
        {"difference of opposite extremes", AN(1, kMin) - AN(1, kMax), -1, kMax},
        {"-0", AN(-0.0), 0, 0},
        {"(-0, 3)", AN(-0.0, 3), 0, 0},
        {"-5 times 0", AN(-5.0) * 0.0, 0, 0},
        {"0 times -1", AN() * -1.0, 0, 0},
    };
    for (const auto& c : cases) {
        // The sign check matters for the zero rows: -5 times 0 is -0.0 in plain doubles and must
        // come out as +0.
        ExpectPair(c.value, c.coefficient, c.magnitude, c.label);
    }
}

TEST(AlphabeticNotationBadInputs, ANonFiniteFieldReadsAsZero) {
    for (double bad : {kNaN, kInf, -kInf}) {
        AN value;
        value.coefficient = bad;
        value.magnitude = 3;
        EXPECT_TRUE(value.isZero()) << bad;
        EXPECT_EQ(value.Standard(), 0.0) << bad;
        EXPECT_EQ(value.ToString(), "0.00") << bad;
        // The sum is zero and not 1: the bad field is not taken as a zero operand here but pulls
        // the whole result down with it.
        ExpectPair(value + AN(1.0), 0, 0, "a NaN field does not survive an addition");
        ExpectPair(value * 2.0, 0, 0, "nor a product");

        double c = bad;
        std::int32_t m = 9;
        AN::Fix(c, m);  // would never finish for infinity if it only divided by 1000
        EXPECT_EQ(c, 0.0);
        // Unlike an exact zero, whose magnitude Fix leaves alone, a non-finite coefficient clears
        // the magnitude as well.
        EXPECT_EQ(m, 0);
    }
    AN negativeZero;
    negativeZero.coefficient = -0.0;
    EXPECT_EQ(negativeZero.ToString(), "0.00");
    EXPECT_TRUE(negativeZero.isZero());
}

TEST(AlphabeticNotationBadInputs, ExtremeMagnitudesDisplayAndConvert) {
    const char* th = "\xE1\xB5\x97\xCA\xB0";
    EXPECT_EQ(AN(5, kMax).ToString(), "5fxshrxs");
    EXPECT_EQ(AN(-5, kMin).ToString(), std::string("-5fxshrxt") + th);
    EXPECT_EQ(AN(5, kMax).Standard(), kInf);
    EXPECT_EQ(AN(-5, kMax).Standard(), -kInf);
    EXPECT_EQ(AN(5, kMin).Standard(), 0.0);
    // 1000^103 alone overflows, the value does not.
    EXPECT_DOUBLE_EQ(AN(0.01, 103).Standard(), 1e307);
    // 1000^-103 is 1e-309, a subnormal that has already lost digits, while the result is a normal
    // double, so going through that power alone could miss the tolerance.
    EXPECT_DOUBLE_EQ(AN(500, -103).Standard(), 5e-307);
    const AN largest(std::numeric_limits<double>::max());
    EXPECT_EQ(largest.magnitude, 102);
    EXPECT_DOUBLE_EQ(largest.Standard(), std::numeric_limits<double>::max());
    // The product is about (1.8, 103), which the pair can hold; only the conversion to double
    // overflows.
    EXPECT_EQ((largest * 10.0).Standard(), kInf);
    // The smallest subnormal walks down 108 magnitudes into the normal form.
    const AN tiny(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(tiny.magnitude, -108);
    EXPECT_GE(tiny.coefficient, 1);
    EXPECT_LT(tiny.coefficient, 1000);
}

}  // namespace

namespace {

// The display's quick path for "K" to "T" must write exactly what the builder would.
TEST(AlphabeticNotationDisplay, TheShortLetterFormMatchesTheBuilder) {
    // The fixed seed makes a failure come back on the next run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coefficient(0.01, 999.999);
    for (int k = 0; k < 200000; ++k) {
        const double c = k < 1000 ? 0.01 + k * 0.999 : coefficient(random);
        const std::int32_t m = 1 + k % 4;
        AlphabeticNotation a(c, m);
        // Magnitude 1 with a coefficient below 1 shows two decimals and no letter, a form the
        // builder does not produce.
        if (a.magnitude < 1 || (a.magnitude == 1 && a.coefficient < 1)) continue;
        // Under a tenth at magnitude 2 or more, the builder is given the pair one magnitude down.
        const bool down = a.magnitude >= 2 && a.coefficient < 0.1;
        std::string expected;
        // This must run while expected is still empty: the builder counts text already in the
        // string towards its two numerals, so the name is added afterwards. (0.05, 2) gives 50 and
        // the name of magnitude 1, so 50K.
        StringBuilderExtensions::ConvertAndAppendTruncated(
            expected, down ? a.coefficient * 1000 : a.coefficient, 2, false);
        expected += AlphabeticNotation::GetAlphabeticMagnitudeName(a.magnitude - (down ? 1 : 0));
        ASSERT_EQ(a.ToString(), expected) << a.coefficient << " " << a.magnitude;
    }
}

}  // namespace
