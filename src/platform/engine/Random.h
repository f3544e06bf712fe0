#pragma once

#include <cstdint>
#include <random>

// Seeded uniform random numbers.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // A float between min and max, both included.
    float Range(float min, float max) {
        std::uniform_real_distribution<float> d(0.0f, 1.0f);
        return min + (max - min) * d(engine_);
    }

private:
    std::mt19937 engine_;
};
