#include <gtest/gtest.h>

#include <set>

#include "simulation/FreeSlots.h"

namespace {

// Slots at the edges of the words of each level (64, 64², 64³ slots per word).
TEST(FreeSlots, FindsTheLowestMemberAcrossWordAndLevelEdges) {
    const size_t edges[] = {0, 1, 63, 64, 65, 4095, 4096, 4097, 262143, 262144, 262145};
    FreeSlots set;
    EXPECT_EQ(set.Lowest(), FreeSlots::kNone);
    std::set<size_t> members;
    // Added from the highest down: each addition becomes the lowest.
    for (auto it = std::rbegin(edges); it != std::rend(edges); ++it) {
        set.Add(*it);
        members.insert(*it);
        EXPECT_EQ(set.Lowest(), *it);
    }
    // Removed from the lowest up: the next one is found each time.
    for (size_t slot : edges) {
        EXPECT_EQ(set.Lowest(), slot);
        set.Remove(slot);
        members.erase(slot);
        EXPECT_EQ(set.Lowest(), members.empty() ? FreeSlots::kNone : *members.begin());
    }
}

TEST(FreeSlots, GrowingKeepsTheMembersAndRemovingOneOfTwoInAWordKeepsTheOther) {
    FreeSlots set;
    set.Add(70);
    set.Add(71);
    set.Reserve(1'000'000);
    EXPECT_EQ(set.Lowest(), 70u);
    set.Remove(70);
    EXPECT_EQ(set.Lowest(), 71u);
    set.Remove(5'000'000);  // beyond the room: nothing happens
    set.Add(999'999);
    set.Remove(71);
    EXPECT_EQ(set.Lowest(), 999'999u);
    set.Remove(999'999);
    EXPECT_EQ(set.Lowest(), FreeSlots::kNone);
}

}  // namespace
