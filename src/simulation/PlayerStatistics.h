#pragma once

#include <algorithm>
#include <cstdint>

#include "numbers/AlphabeticNotation.h"
#include "persistence/SaveBounds.h"

// The player's own numbers, for the statistics panel. Each is counted once, where the game
// does the thing: the controller where it adds income or skulls and takes skulls (EarnIncome,
// EarnSkulls, SpendSkulls), where a walker cashes in, where it computes "/S" and as each frame
// passes; the offline income screen as it pays; a video where its end is told apart
// (bonuses/RewardedVideoLink.h). Saved with the controller; a save without them starts at zero.
struct PlayerStatistics {
    double secondsPlayed = 0;         // frames' time while the game ran, breaks left out
    AlphabeticNotation incomeEarned;  // every amount added to the income, from any source
    std::int64_t walkersCashedIn = 0;
    std::int64_t skullsEarned = 0;  // bought, and the rewards of the tutorial and rating
    std::int64_t skullsSpent = 0;
    AlphabeticNotation bestIncomePerSecond;  // the highest "/S" the controller computed
    AlphabeticNotation offlineIncomeCollected;
    std::int64_t videosWatched = 0;  // rewarded videos watched to the end for a reward

    // The adders keep every figure within what a save holds (SaveBounds).
    void Played(double seconds) {
        if (seconds > 0)
            secondsPlayed = std::min(secondsPlayed + seconds, SaveBounds::kMaxSecondsPlayed);
    }
    void Earned(AlphabeticNotation amount) { incomeEarned = SaveBounds::Add(incomeEarned, amount); }
    void CashedIn() { walkersCashedIn = SaveBounds::AddCount(walkersCashedIn, 1); }
    void EarnedSkulls(std::int64_t skulls) {
        skullsEarned = SaveBounds::AddCount(skullsEarned, skulls);
    }
    void SpentSkulls(std::int64_t skulls) {
        skullsSpent = SaveBounds::AddCount(skullsSpent, skulls);
    }
    void Rate(AlphabeticNotation perSecond) {
        if (static_cast<double>(perSecond - bestIncomePerSecond) > 0)
            bestIncomePerSecond = SaveBounds::Capped(perSecond);
    }
    void CollectedOffline(AlphabeticNotation amount) {
        offlineIncomeCollected = SaveBounds::Add(offlineIncomeCollected, amount);
    }
    void Watched() { videosWatched = SaveBounds::AddCount(videosWatched, 1); }
};
