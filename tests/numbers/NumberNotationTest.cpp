// The powers of ten a player may choose instead of the letters: where they begin, how the
// digits are cut, and the ends of the range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "numbers/AlphabeticNotation.h"
#include "numbers/NumberNotation.h"

namespace {

using AN = AlphabeticNotation;

// An amount is its coefficient times 1000 to the power of its magnitude, so at these ends the
// power of ten is about three times a 32-bit number: 3 x 2147483647 = 6442450941. The rows that
// use them fail if that product is held in 32 bits.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The label takes no part in the comparison; it is printed on failure to tell which amount went
// wrong.
struct Row {
    const char* label;
    AN value;
    const char* shown;
};

// The notation is the game's, for every display: each test puts the letters back.
class NumberNotationTest : public ::testing::Test {
protected:
    // GoogleTest runs this even after a failed assertion. Without it a table's notation would leak
    // into the next test in the same process, and the test of the default expects letters at its
    // first line.
    void TearDown() override { SetShownNumberNotation(NumberNotation::Letters); }

    static void ExpectTable(NumberNotation notation, const std::vector<Row>& rows) {
        SetShownNumberNotation(notation);
        // The text is made here, after the notation is set, so it does not matter that the rows
        // were built under another one. EXPECT rather than ASSERT lets the remaining rows run
        // after a mismatch.
        for (const Row& r : rows) EXPECT_EQ(r.value.ToString(), r.shown) << r.label;
    }
};

// Sets the two fields one by one, so the pair stays exactly as given: Raw(0.0, 5) is a zero that
// still carries magnitude 5, and must show as "0.00" without a power.
AN Raw(double coefficient, std::int32_t magnitude) {
    AN a;  // as a save holds it, not normalised
    a.coefficient = coefficient;
    a.magnitude = magnitude;
    return a;
}

// The power is three times the magnitude plus the shift that leaves one digit before the point:
// (0.5, 2) is 500,000, hence 5.00e5. Plain amounts round to two decimals, while the notation cuts,
// so 1,239.99 gives 1.23e3. Only noise past twelve digits is rounded first: 9.99999999999e15 is
// cut to 9.99e15, but two more nines carry it to 1.00e16.
TEST_F(NumberNotationTest, ScientificShowsThreeDigitsAndThePowerOfTen) {
    // Kept as an amount so that the row below runs the real subtraction, whose result (0.05, 2)
    // has a coefficient below 1; AN(50000.0) would not test that form.
    const AN million(1'000'000.0);
    ExpectTable(
        NumberNotation::Scientific,
        {
            // Where the plain number gives way: the same edge as the letters'.
            {"0", AN(0.0), "0.00"},
            {"12.345", AN(12.345), "12.35"},
            {"999.99, the last plain amount", AN(999.99), "999.99"},
            {"999.999 rounds to 1000.00 and stays plain", AN(999.999), "1000.00"},
            {"(0.5, 1) is plain", AN(0.5, 1), "500.00"},
            {"(0.999995, 1) rounds across the thousand, plain", AN(0.999995, 1), "1000.00"},
            {"1,000, the first in the notation", AN(1000.0), "1.00e3"},
            {"999 + 1", AN(999.0) + 1.0, "1.00e3"},
            // The digits are cut, never rounded.
            {"1,200", AN(1200.0), "1.20e3"},
            {"1,234", AN(1234.0), "1.23e3"},
            {"1,239.99 is cut", AN(1239.99), "1.23e3"},
            {"1,240", AN(1240.0), "1.24e3"},
            {"999,999", AN(999999.0), "9.99e5"},
            {"1,234,567", AN(1234567.0), "1.23e6"},
            {"1.23 x 10^15", AN(1.23e15), "1.23e15"},
            {"1.2399 x 10^15 is cut", AN(1.2399e15), "1.23e15"},
            {"9.99 x 10^15", AN(9.99e15), "9.99e15"},
            {"9.99999999999 x 10^15, twelve digits, is cut", AN(9.99999999999e15), "9.99e15"},
            {"9.9999999999999 x 10^15 is past twelve digits", AN(9.9999999999999e15), "1.00e16"},
            {"10^16", AN(1e16), "1.00e16"},
            {"1,000,000 - 950,000 is (0.05, 2)", million - AN(950000.0), "5.00e4"},
            {"(0.5, 2)", AN(0.5, 2), "5.00e5"},
            // Signs and the small end.
            {"-1,500: magnitude 1 and coefficient below 1 is plain", AN(-1500.0), "-1500.00"},
            {"-1.5M", AN(-1.5e6), "-1.50e6"},
            {"0.004", AN(0.004), "4.00e-3"},
            {"(0.5, -1)", AN(0.5, -1), "5.00e-4"},
            // The largest amounts.
            {"1.7 x 10^308", AN(1.7e308), "1.70e308"},
            {"(999.999, the top magnitude)", AN(999.999, kMax), "9.99e6442450943"},
            {"(0.01, the bottom magnitude)", AN(0.01, kMin), "1.00e-6442450946"},
            {"a zero saved with a magnitude", Raw(0.0, 5), "0.00"},
        });
}

// Three digits are shown in total, and the point moves among them as the power stays put: 1.00e3,
// 10.0e3, 100e3. Small amounts follow the same rule: (0.5, -1) is 0.0005, shown as 500e-6. At the
// bottom, 0.01 becomes 10.0 by taking three more from the power, -6442450944 - 3 = -6442450947.
TEST_F(NumberNotationTest, EngineeringKeepsThePowerAMultipleOfThree) {
    const AN million(1'000'000.0);
    ExpectTable(NumberNotation::Engineering,
                {
                    {"0", AN(0.0), "0.00"},
                    {"999.99, the last plain amount", AN(999.99), "999.99"},
                    {"(0.5, 1) is plain", AN(0.5, 1), "500.00"},
                    {"1,000, the first in the notation", AN(1000.0), "1.00e3"},
                    {"9,999", AN(9999.0), "9.99e3"},
                    {"10,000", AN(10000.0), "10.0e3"},
                    {"12,345", AN(12345.0), "12.3e3"},
                    {"99,999", AN(99999.0), "99.9e3"},
                    {"100,000", AN(100000.0), "100e3"},
                    {"123,456", AN(123456.0), "123e3"},
                    {"999,990", AN(999990.0), "999e3"},
                    {"999,999,999 is cut", AN(999999999.0), "999e6"},
                    {"10^6", AN(1e6), "1.00e6"},
                    {"1.23 x 10^14", AN(1.23e14), "123e12"},
                    {"1.2399 x 10^14 is cut", AN(1.2399e14), "123e12"},
                    {"1.23 x 10^15", AN(1.23e15), "1.23e15"},
                    {"1.23 x 10^16", AN(1.23e16), "12.3e15"},
                    {"1,000,000 - 950,000 is (0.05, 2)", million - AN(950000.0), "50.0e3"},
                    {"-1,500 is plain", AN(-1500.0), "-1500.00"},
                    {"-12.3M", AN(-1.23e7), "-12.3e6"},
                    {"0.004", AN(0.004), "4.00e-3"},
                    {"(40, -1)", AN(40.0, -1), "40.0e-3"},
                    {"(0.5, -1)", AN(0.5, -1), "500e-6"},
                    {"1.7 x 10^308", AN(1.7e308), "170e306"},
                    {"(999.999, the top magnitude)", AN(999.999, kMax), "999e6442450941"},
                    {"(0.01, the bottom magnitude)", AN(0.01, kMin), "10.0e-6442450947"},
                });
}

TEST_F(NumberNotationTest, TheLettersStayTheDefaultAndComeBack) {
    EXPECT_EQ(ShownNumberNotation(), NumberNotation::Letters);
    EXPECT_EQ(AN(1.5e12).ToString(), "1.5T");
    SetShownNumberNotation(NumberNotation::Scientific);
    // The same amount drops its trailing zero in letters but keeps three digits here, so the
    // switch shows in the digits as well as in the suffix.
    EXPECT_EQ(AN(1.5e12).ToString(), "1.50e12");
    SetShownNumberNotation(NumberNotation::Letters);
    EXPECT_EQ(AN(1.5e12).ToString(), "1.5T");
}

TEST_F(NumberNotationTest, TheChoicesGoRoundInTheirOrder) {
    const std::vector<std::string> names = {"Letters", "Scientific", "Engineering"};
    NumberNotation n = NumberNotation::Letters;
    // Steps through the array and NextNumberNotation side by side, so the two must agree on the
    // order. A notation added to the array needs its name in the list above too, or names[i] reads
    // past the end.
    for (size_t i = 0; i < std::size(kNumberNotations); ++i) {
        EXPECT_EQ(n, kNumberNotations[i]);
        EXPECT_EQ(NumberNotationName(n), names[i]);
        n = NextNumberNotation(n);
    }
    // The step after Engineering, the last entry, must wrap round to the first.
    EXPECT_EQ(n, NumberNotation::Letters);
}

}  // namespace
