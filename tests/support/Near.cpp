/*
 * Checks vectors with one EXPECT_NEAR per part, so the test goes on after a miss; a difference of
 * exactly the tolerance still passes.
 */
#include "support/Near.h"

#include <gtest/gtest.h>

namespace sl::test {

void ExpectNear(Vec2 got, Vec2 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

void ExpectNear(Vec3 got, Vec3 want, float tolerance, float zTolerance) {
    ExpectNearXY(got, want, tolerance);
    EXPECT_NEAR(got.z, want.z, zTolerance);
}

void ExpectNearXY(Vec3 got, Vec3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

} // namespace sl::test
