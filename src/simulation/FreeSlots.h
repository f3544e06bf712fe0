#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of slot numbers 0..n-1 that finds its lowest member in a few steps at any size: one bit
// per slot, and above those one bit per word of the level below that has a bit set, up to a
// single word. Adding, removing and finding the lowest cost one step per level (four levels
// hold sixteen million slots).
class FreeSlots {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // Room for slots 0..n-1; slots already there keep their state, new ones are not members.
    void Reserve(size_t n);
    void Add(size_t slot);
    void Remove(size_t slot);
    size_t Lowest() const;  // kNone when empty

private:
    std::vector<std::vector<std::uint64_t>> levels_;  // levels_[0]: one bit per slot
    size_t capacity_ = 0;
};
