// The army's packed motion moves four walkers at a time: every result must be bit for bit what
// one walker moved alone gets, and a four with a walker that grows or arrives is left to the
// tick's one-by-one path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "simulation/WalkerMotion.h"

namespace {

constexpr float kGrown = 1.4f;
constexpr float kArrival = 0.04f;

bool SameBits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Text(Vec3 v) {
    std::ostringstream out;
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

struct Walker {
    Vec3 position, target;
    float speed;
    float scale = 1.4f;  // x, which tells whether the walker still grows
    float scaleY = 1.4f, scaleZ = 1.4f;
};

// Stand-ins for the walkers' objects: only their addresses are carried, never used.
SceneObject* ObjectOf(size_t i) {
    static char slots[1 << 14];
    return reinterpret_cast<SceneObject*>(&slots[i]);
}

ArmyMotion Pack(const std::vector<Walker>& walkers) {
    ArmyMotion motion;
    for (size_t i = 0; i < walkers.size(); ++i) {
        const Walker& w = walkers[i];
        motion.Put(i, {w.position, {w.scale, w.scaleY, w.scaleZ}, w.target, w.speed, ObjectOf(i)});
    }
    return motion;
}

TEST(ArmyMotionTest, FoursMoveBitForBitAsOneWalkerAlone) {
    // Random stretches, and walkers placed so that each of MoveTowards' branches comes up:
    // on the target, within one step of it, a zero or negative step, steps that are not numbers.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-60, 60), step(0.01f, 0.5f);
    std::vector<Walker> walkers;
    for (int i = 0; i < 4000; ++i) {
        Vec3 target{place(random), place(random), place(random)};
        Vec3 start{place(random), place(random), place(random)};
        walkers.push_back({start, target, step(random)});
    }
    std::vector<std::string> what(walkers.size(), "random");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vec3 t{3, -4, 5};
    struct Special {
        const char* what;
        Walker walker;
    };
    for (const Special& s : std::vector<Special>{{"on the target", {t, t, 0.3f}},
                                                 {"within a step", {{3.1f, -4, 5}, t, 0.3f}},
                                                 {"zero step", {{9, 9, 9}, t, 0}},
                                                 {"negative step", {{9, 9, 9}, t, -0.3f}},
                                                 {"negative step on the target", {t, t, -0.3f}},
                                                 {"step not a number", {{9, 9, 9}, t, nan}},
                                                 {"place not a number", {{nan, 9, 9}, t, 0.3f}}})
        for (int copies = 0; copies < 4; ++copies) {
            walkers.push_back(s.walker);
            what.push_back(s.what);
        }
    ArmyMotion motion = Pack(walkers);

    // As the tick does: fours side by side, the rest one by one.
    for (size_t i = 0; i < walkers.size();) {
        if (size_t run = motion.MoveRun(i, i, walkers.size(), kGrown, -1)) {
            i += run;
            continue;
        }
        WalkerMotion m = motion.Get(i);
        m.position = Vec3::MoveTowards(m.position, m.target, m.speed);
        motion.Put(i++, m);
    }
    // Each walker that differs is named (the first few in full), with where it started.
    size_t differ = 0;
    for (size_t i = 0; i < walkers.size(); ++i) {
        const Walker& w = walkers[i];
        const Vec3 alone = Vec3::MoveTowards(w.position, w.target, w.speed);
        const Vec3 packed = motion.Get(i).position;
        if (SameBits(packed, alone)) continue;
        if (++differ <= 5)
            ADD_FAILURE() << "walker " << i << " (" << what[i] << "), from " << Text(w.position)
                          << " to " << Text(w.target) << " at " << w.speed << ": packed "
                          << Text(packed) << ", alone " << Text(alone);
    }
    EXPECT_EQ(differ, 0u) << "walkers moved otherwise than alone";
}

TEST(ArmyMotionTest, StopsBeforeAFourWithAWalkerThatGrowsOrArrives) {
    Vec3 far{0, 50, 0}, target{0, 0, 0};
    struct Case {
        const char* what;
        size_t at;      // the walker that stops the run, in the second four
        Walker walker;  // what it is like
        size_t moved;   // walkers moved
    };
    const Case cases[] = {
        {"still growing", 5, {far, target, 0.3f, 1.3999999f}, 4},
        {"grown", 5, {far, target, 0.3f, 1.4f}, 8},
        // A step of 0.5 from 1 ends exactly at the arrival distance (0.5, squared 0.25).
        {"ends just inside the arrival distance",
         6,
         {{0, std::nextafter(1.0f, 0.0f), 0}, target, 0.5f},
         4},
        {"ends on it", 6, {{0, 1, 0}, target, 0.5f}, 8},
    };
    for (const Case& c : cases) {
        std::vector<Walker> walkers(10, Walker{far, target, 0.3f});
        walkers[c.at] = c.walker;
        ArmyMotion motion = Pack(walkers);
        EXPECT_EQ(motion.MoveRun(0, 0, walkers.size(), kGrown, 0.25f), c.moved) << c.what;
        // Those not moved are as they were; the last two never make a four.
        for (size_t i = c.moved; i < walkers.size(); ++i)
            EXPECT_TRUE(SameBits(motion.Get(i).position, walkers[i].position))
                << c.what << " " << i;
    }
}

TEST(ArmyMotionTest, ARunPutsTheWalkersInTheirNewPlacesWithAllTheyCarry) {
    std::vector<Walker> walkers;
    // Each walker's scale differs on every axis and from the others'.
    for (int i = 0; i < 9; ++i)
        walkers.push_back({{float(i), 40, 0},
                           {float(i), 0, 1},
                           0.1f * float(i + 1),
                           kGrown + 0.01f * float(i),
                           1.5f + 0.01f * float(i),
                           1.7f + 0.01f * float(i)});
    ArmyMotion motion = Pack(walkers);
    // From place 1 to place 0, as after a walker left the front of the army.
    EXPECT_EQ(motion.MoveRun(1, 0, walkers.size(), kGrown, kArrival), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const Walker& w = walkers[i + 1];
        WalkerMotion m = motion.Get(i);
        EXPECT_TRUE(SameBits(m.position, Vec3::MoveTowards(w.position, w.target, w.speed))) << i;
        EXPECT_TRUE(SameBits(m.target, w.target)) << i;
        EXPECT_EQ(m.speed, w.speed) << i;
        EXPECT_EQ(m.object, ObjectOf(i + 1)) << i;
        EXPECT_TRUE(SameBits(m.scale, {w.scale, w.scaleY, w.scaleZ})) << i << ": " << Text(m.scale);
    }
}

}  // namespace
