#pragma once

#include <cstdint>
#include <vector>

class Scene;
class Fabricator_Sc;
class Undead_Creation_Sc;

// A main scene with a big army, for the benchmarks: the tutorial is over, every fabricator is
// released, the army limit is above the army, and `count` walkers of the twenty types walk
// their real routes, spread along their rows. Refill raises a new walker (as a fabricator
// does) for each one that was cashed in, so the army keeps its size while walkers arrive.
class BenchArmy {
public:
    BenchArmy(Scene& scene, int count, std::uint32_t seed = 1);

    // Raises walkers, each at its fabricator's start, until the army holds count again.
    void Refill();
    Undead_Creation_Sc& Controller() const { return *controller_; }
    int Count() const { return count_; }

private:
    void Raise(int type);

    Undead_Creation_Sc* controller_ = nullptr;
    std::vector<Fabricator_Sc*> byType_;  // index type - 1
    int count_ = 0;
    int next_ = 0;  // type of the next walker raised, 0 to 19
};
