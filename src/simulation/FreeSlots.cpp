/*
 * Keeps the set as a tree of 64-bit words in which a bit is set exactly while the word it stands
 * for one level down is nonzero. Add and Remove restore that from the bottom up, and Lowest relies
 * on it to descend without meeting an empty word.
 */
#include "simulation/FreeSlots.h"

#include <bit>

void FreeSlots::Reserve(size_t n) {
    if (n <= capacity_) return;
    size_t capacity = capacity_ ? capacity_ : 64;
    while (capacity < n) capacity *= 2;
    std::vector<std::uint64_t> bottom = levels_.empty() ? std::vector<std::uint64_t>{} : levels_[0];
    bottom.resize((capacity + 63) / 64, 0);
    levels_.clear();
    levels_.push_back(std::move(bottom));
    // Each level above marks the words of the level below that are not empty.
    while (levels_.back().size() > 1) {
        const std::vector<std::uint64_t>& below = levels_.back();
        std::vector<std::uint64_t> above((below.size() + 63) / 64, 0);
        for (size_t w = 0; w < below.size(); ++w)
            if (below[w]) above[w / 64] |= std::uint64_t{1} << (w % 64);
        levels_.push_back(std::move(above));
    }
    capacity_ = capacity;
}

void FreeSlots::Add(size_t slot) {
    Reserve(slot + 1);
    for (std::vector<std::uint64_t>& level : levels_) {
        std::uint64_t& word = level[slot / 64];
        bool wasEmpty = word == 0;
        word |= std::uint64_t{1} << (slot % 64);
        // A word that already held a bit is already marked in every level above.
        if (!wasEmpty) return;
        slot /= 64;
    }
}

void FreeSlots::Remove(size_t slot) {
    if (slot >= capacity_) return;
    for (std::vector<std::uint64_t>& level : levels_) {
        std::uint64_t& word = level[slot / 64];
        word &= ~(std::uint64_t{1} << (slot % 64));
        if (word != 0) return;
        slot /= 64;
    }
}

size_t FreeSlots::Lowest() const {
    if (levels_.empty() || levels_.back()[0] == 0) return kNone;
    size_t at = 0;
    // Slot 130 alone in two levels: the top word gives 2, then word 2 gives bit 2, so 2 * 64 + 2 =
    // 130.
    for (size_t l = levels_.size(); l-- > 0;)
        at = at * 64 + static_cast<size_t>(std::countr_zero(levels_[l][at]));
    return at;
}
