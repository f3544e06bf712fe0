#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "numbers/AlphabeticNotation.h"

// The values a game can produce, in one place: the save reader refuses what lies outside, and
// the game itself keeps what it adds up inside (the adders below), so that every save it writes
// loads again. A saved value outside these bounds was not written by the game (a hand-edited or
// damaged file): the reader treats that property as absent (its field keeps its value) and the
// save manager keeps the file aside.
namespace SaveBounds {

// Levels. Every price, needs and income is base × e^(level × rate) computed in double (the
// exponent level × rate in float, as the formulas do), and a double beyond 1.8 × 10^308 is
// infinite, which an amount holds as zero: past that level a purchase costs nothing and a walker
// brings nothing. So the highest level is the last one at which every value the game computes
// for it stays finite: the income with the doubled boost (base × e^(L × rate) × 2), the needs,
// and the price of buying level L itself. That is about (ln(1.8e308) - ln(base) - ln(factor)) ÷
// rate = (709.78 - ln(base × factor)) ÷ rate, taken exactly (in float and double, as the
// formulas run) for the smallest of the three; LevelBoundsTest checks both sides of each.
// Index: fabricator type 1 to 20; 0 for any other type (base 1, rate 0.05 throughout).
constexpr std::array<std::int32_t, 21> kMaxFabricatorLevels = {
    14181,                              // any other type: income
    12123, 12075, 12025, 11973, 10015,  // 1-4 income, 5 price
    9485,  8735,  8121,  11286, 10723,  // 6-10 price
    10206, 9727,  9037,  8431,  7882,   // 11-15 price
    7656,  9397,  9630,  9865,  9511,   // 16 income, 17-20 price
};
constexpr std::int32_t MaxFabricatorLevel(int type) {
    return kMaxFabricatorLevels[type >= 1 && type <= 20 ? static_cast<std::size_t>(type) : 0];
}
// The deliveryman: load 824 × e^(L × 0.0498) stays finite to level 14117, the price
// 2.649 × e^(L × 0.075) of level L to 9450.
constexpr std::int32_t kMaxDeliverymanLevel = 9450;

// Five research levels per fabricator; researchAds is -1 (none) or a researchLvl reached.
constexpr std::int32_t kMaxResearchLvl = 5;
constexpr std::int32_t kMinResearchAds = -1;

// Skulls are bought, earned and spent; never negative, and they stop at the int's top.
constexpr std::int32_t kMinSkulls = 0;
constexpr std::int32_t kMaxSkulls = std::numeric_limits<std::int32_t>::max();
// have + add, stopping at the top instead of overflowing.
constexpr std::int32_t AddSkulls(std::int32_t have, std::int32_t add) {
    if (add > 0 && have > kMaxSkulls - add) return kMaxSkulls;
    return have + add;
}

// The income multiplier is 1, or 2 while the boost runs. The boost runs at most 8 hours ahead:
// a video is offered only while another hour still fits under them.
constexpr std::int32_t kMinAdsMultiplikator = 1;
constexpr std::int32_t kMaxAdsMultiplikator = 2;
constexpr int kMaxBoostMinutes = 8 * 60;

// Tutorial phase: -1 (new game) to 29 (over). Phases above 29 also mean "over" but no
// caller ever goes past 29; up to kMaxPhaseOver they load as 29 (same meaning), beyond that
// they are unsound.
constexpr std::int32_t kMinPhase = -1;
constexpr std::int32_t kPhaseOver = 29;
constexpr std::int32_t kMaxPhaseOver = 1000;

// Army limit: 50 by default, steps of 10, the last step down allowed from 35, so 25 is the
// lowest a scene value of 35 or more can reach. The limit has no upper bound in play but this
// one, far beyond what any device moves, so that the game never writes a limit its reader
// refuses; a full army of it saves in under kMaxSaveBytes (below).
constexpr std::int32_t kMinMaxZombies = 25;
constexpr std::int32_t kMaxMaxZombies = 100'000;

// Big numbers: the game keeps 0 <= coefficient < 1000 (normal form; coefficients below
// 0.01 such as (0.05, 2) are kept as stored). Amounts are never negative. A magnitude beyond a
// million (10^3000000) is out of any economy's reach; negative magnitudes are fractions.
constexpr double kMaxCoefficient = 1000;
constexpr std::int32_t kMaxMagnitude = 1'000'000;
// The largest amount a save holds: the last double below 1000 at the highest magnitude.
constexpr double kLargestCoefficient = 999.9999999999999;
static_assert(kLargestCoefficient < kMaxCoefficient);
// An amount as the reader accepts it: one past the top stays at the top, one below the smallest
// fraction is zero.
inline AlphabeticNotation Capped(AlphabeticNotation a) {
    if (a.magnitude > kMaxMagnitude) {
        a.coefficient = kLargestCoefficient;
        a.magnitude = kMaxMagnitude;
    } else if (a.magnitude < -kMaxMagnitude) {
        a = AlphabeticNotation::zero();
    }
    return a;
}
// The adders of every amount the game keeps (income total, parts): a + b, capped.
inline AlphabeticNotation Add(AlphabeticNotation a, AlphabeticNotation b) {
    return Capped(a + b);
}

// The player's statistics: counts are kept in doubles in the save, exact to 2^53, and stop
// there; the time played stops at a million years.
constexpr std::int64_t kMaxCount = std::int64_t{1} << 53;
constexpr double kMaxSecondsPlayed = 1e6 * 365.25 * 24 * 3600;
// count + add, stopping at kMaxCount; an add below 1 adds nothing.
constexpr std::int64_t AddCount(std::int64_t count, std::int64_t add) {
    if (add <= 0) return count;
    return add >= kMaxCount - count ? kMaxCount : count + add;
}

// Walkers: route states 0 to 4 are on the way (5 cashes in at once), types 1 to 20, speeds are
// those the route gives (0.1 on the slowest stretch, so every stretch ends; a saved float
// widened to double is a little above 0.1), scales 0.1 to 1.4, positions within the scene.
constexpr std::int32_t kMaxWalkerState = 4;
constexpr std::int32_t kMinWalkerType = 1;
constexpr std::int32_t kMaxWalkerType = 20;
constexpr double kMinWalkerSpeed = 0.1;
constexpr double kMaxWalkerSpeed = 10;
constexpr double kMaxWalkerScale = 10;
constexpr double kMaxCoordinate = 10'000;

// Date-times: any date from year 1 to 9999 (the record reader enforces it); a device clock may be
// set anywhere, so no tighter bound is safe.

// The save file the game writes, at most: a full army at the highest limit, each walker with
// the longest numbers its record can hold (165 bytes of names, punctuation, state, type and
// magnitude, and 11 numbers of at most 23 characters such as -2.8926721466842832e-28: 418), and
// the rest of the game (twenty fabricators, the deliveryman, settings, tutorial, store: a few
// kilobytes; the store's list of pending purchases is short). About 42 MB: the browser's
// database holds it (its localStorage fallback of a few MB does not, and says so with the
// notice of a failed save). An import whose save would come out larger is refused.
constexpr std::size_t kMaxWalkerBytes = 420;
constexpr std::size_t kMaxRestBytes = 64 * 1024;
constexpr std::size_t kMaxSaveBytes =
    static_cast<std::size_t>(kMaxMaxZombies) * kMaxWalkerBytes + kMaxRestBytes;

}  // namespace SaveBounds
