#include <gtest/gtest.h>

#include <cmath>

#include "platform/Math.h"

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
