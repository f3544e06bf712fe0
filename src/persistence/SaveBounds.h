#pragma once

#include <cstdint>

// The values a game can produce, in one place. A saved value outside these bounds was not
// written by the game (a hand-edited or damaged file): the reader treats that property as
// absent (its field keeps its value) and the save manager keeps the file aside.
namespace SaveBounds {
// Fabricator and deliveryman levels: each level costs exponentially more, so a million levels
// is far beyond any game (the cost's magnitude grows by about 20 per 1000 levels).
constexpr std::int32_t kMaxLevel = 1'000'000;
// Five research levels per fabricator; researchAds is -1 (none) or a researchLvl.
constexpr std::int32_t kMaxResearchLvl = 5;
constexpr std::int32_t kMinResearchAds = -1;
// Skulls are bought, earned and spent; never negative. Any int up to INT_MAX is accepted.
constexpr std::int32_t kMinSkulls = 0;
// The income multiplier is 1, or 2 while the boost runs.
constexpr std::int32_t kMinAdsMultiplikator = 1;
constexpr std::int32_t kMaxAdsMultiplikator = 2;
// Tutorial phase: -1 (new game) to 29 (over). Phases above 29 also mean "over" but no
// caller ever goes past 29; up to kMaxPhaseOver they load as 29 (same meaning), beyond that
// they are unsound.
constexpr std::int32_t kMinPhase = -1;
constexpr std::int32_t kPhaseOver = 29;
constexpr std::int32_t kMaxPhaseOver = 1000;
// Army limit: 50 by default, steps of 10, the last step down allowed from 35, so 25 is the
// lowest a scene value of 35 or more can reach; 100 000 walkers is beyond any device.
constexpr std::int32_t kMinMaxZombies = 25;
constexpr std::int32_t kMaxMaxZombies = 100'000;
// Big numbers: the game keeps 0 <= coefficient < 1000 (normal form; coefficients below
// 0.01 such as (0.05, 2) are kept as stored). Amounts are never negative. A magnitude beyond a
// million (10^3000000) is out of any economy's reach; negative magnitudes are fractions.
constexpr double kMaxCoefficient = 1000;
constexpr std::int32_t kMaxMagnitude = 1'000'000;
// Walkers: route states 0 to 4 are on the way (5 cashes in at once), types 1 to 20, speeds are
// a few tenths of a world unit per tick, scales 0.1 to 1.4, positions within the scene.
constexpr std::int32_t kMaxWalkerState = 4;
constexpr std::int32_t kMinWalkerType = 1;
constexpr std::int32_t kMaxWalkerType = 20;
constexpr double kMaxWalkerSpeed = 10;
constexpr double kMaxWalkerScale = 10;
constexpr double kMaxCoordinate = 10'000;
// Date-times: any date from year 1 to 9999 (the record reader enforces it); a device clock may be
// set anywhere, so no tighter bound is safe.
}  // namespace SaveBounds
