#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace {

// The squared limit sits exactly at the edge: its root reaches the limit, the float below
// it does not, so comparing squared distances answers as comparing distances would.
TEST(SquaredLimit, IsTheFirstSquareWhoseRootReachesTheLimit) {
    for (float limit : {0.2f, 0.1f, 1.4f, 0.001f, 3.0f, 1e6f}) {
        SCOPED_TRACE(limit);
        float q = Vec3::SquaredLimit(limit);
        EXPECT_GE(std::sqrt(q), limit);
        EXPECT_LT(std::sqrt(std::nextafter(q, 0.0f)), limit);
        Vec3 at{0, std::sqrt(q), 0}, below{0, std::nextafter(std::sqrt(q), 0.0f), 0};
        EXPECT_EQ(Vec3::Distance(at, {}) < limit, Vec3::SquaredDistance(at, {}) < q);
        EXPECT_EQ(Vec3::Distance(below, {}) < limit, Vec3::SquaredDistance(below, {}) < q);
    }
}

}  // namespace

namespace {
// The turn as the library's sine and cosine give it for every angle, zero or not.
Vec3 TurnedByLibrary(Rotation r, Vec3 v) {
    auto cs = [](float degrees) {
        float rad = degrees * Rotation::kDegToRad;
        return std::pair{std::cos(rad), std::sin(rad)};
    };
    auto [cz, sz] = cs(r.z);
    Vec3 a{v.x * cz - v.y * sz, v.x * sz + v.y * cz, v.z};
    auto [cx, sx] = cs(r.x);
    Vec3 b{a.x, a.y * cx - a.z * sx, a.y * sx + a.z * cx};
    auto [cy, sy] = cs(r.y);
    return {b.x * cy + b.z * sy, b.y, -b.x * sy + b.z * cy};
}

// Every bit, but a NaN is any NaN: the sign the processor gives one depends on the order the
// compiler puts the operands in, not on the formula.
std::array<std::uint32_t, 3> Bits(Vec3 v) {
    auto bits = [](float f) {
        return std::isnan(f) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(f);
    };
    return {bits(v.x), bits(v.y), bits(v.z)};
}
}  // namespace

// Zero angles skip the library; every bit of the result (signed zeros, infinities, NaN) must
// still be what the library's turn gives.
TEST(RotationApply, GivesTheLibrarysTurnBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> angles = {0.0f, -0.0f, 180.0f, -90.0f, 37.5f, 1e-30f, -1e-30f, nan};
    const std::vector<Vec3> points = {
        {0, 0, 0},         {-0.0f, -0.0f, -0.0f},   {-0.0f, 0, -0.0f},
        {1.5f, -2.25f, 3}, {-7, 0, -0.0f},          {inf, 1, -inf},
        {nan, 2, 0},       {1e38f, -1e38f, 1e-45f}, {-0.0f, 5, -0.0f}};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles)
                for (Vec3 v : points) {
                    Rotation r{x, y, z};
                    EXPECT_EQ(Bits(r.Apply(v)), Bits(TurnedByLibrary(r, v)))
                        << "angles " << x << ' ' << y << ' ' << z << " point " << v.x << ' ' << v.y
                        << ' ' << v.z;
                }
}
