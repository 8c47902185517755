// The affine map and the angle conversions, against values worked out by hand.

#include "platform/math/Affine2.h"
#include "platform/math/Angle.h"

#include <gtest/gtest.h>

#include "support/Near.h"

using namespace sl;
using sl::test::ExpectNear;

TEST(Affine2, ScalesThenTurnsThenMoves) {
    // Scale (2, 1), a quarter turn counter-clockwise, then move by (5, -3):
    // (1, 0) -> (2, 0) -> (0, 2) -> (5, -1); (0, 1) -> (0, 1) -> (-1, 0) -> (4, -3).
    const Affine2 m = Affine2::FromTRS({5, -3}, 90, {2, 1});
    ExpectNear(m.Apply({1, 0}), {5, -1}, 1e-5f);
    ExpectNear(m.Apply({0, 1}), {4, -3}, 1e-5f);
    // A direction ignores the move: (1, 1) -> (2, 1) -> (-1, 2).
    ExpectNear(m.ApplyLinear({1, 1}), {-1, 2}, 1e-5f);
    // Turning keeps areas, so the determinant is the scales' product, negative when mirrored.
    EXPECT_NEAR(Affine2::FromTRS({7, 7}, 30, {2, -1.5f}).Determinant(), -3, 1e-5f);
}

TEST(Affine2, AnUnturnedMapIsExact) {
    // Without a turn no sine or cosine is taken: (1, 2) scaled by (3, -1) and moved by (4, 5)
    // is (7, 3) to the bit.
    EXPECT_EQ(Affine2::FromTRS({4, 5}, 0, {3, -1}).Apply({1, 2}), (Vec2{7, 3}));
    EXPECT_EQ(Affine2::FromTRS({0, 0}, 0, {1, 1}), Affine2{});
}

TEST(Affine2, AProductAppliesTheRightFactorFirst) {
    const Affine2 shift = Affine2::FromTRS({1, 0}, 0, {1, 1});
    const Affine2 quarter = Affine2::FromTRS({0, 0}, 90, {1, 1});
    // Shift (0, 0) to (1, 0), then turn it to (0, 1); the other order turns (0, 0) in place
    // and shifts it to (1, 0).
    ExpectNear((quarter * shift).Apply({0, 0}), {0, 1}, 1e-5f);
    ExpectNear((shift * quarter).Apply({0, 0}), {1, 0}, 1e-5f);
    // (2, 3) shifted is (3, 3), turned (-3, 3).
    ExpectNear((quarter * shift).Apply({2, 3}), {-3, 3}, 1e-5f);
}

TEST(Affine2, InverseAndSolveUndoTheMap) {
    // x' = 2x + 5, y' = -4y - 3: the point mapping to (9, 5) is ((9 - 5) / 2, (5 + 3) / -4).
    const Affine2 m = Affine2::FromTRS({5, -3}, 0, {2, -4});
    EXPECT_EQ(m.Inverse().Apply({9, 5}), (Vec2{2, -2}));
    EXPECT_EQ(m.Solve({9, 5}), (Vec2{2, -2}));

    const Affine2 turned = Affine2::FromTRS({5, -3}, 30, {2, -1});
    ExpectNear((turned.Inverse() * turned).Apply({7, 11}), {7, 11}, 1e-5f);
    ExpectNear(turned.Solve(turned.Apply({7, 11})), {7, 11}, 1e-5f);
}

TEST(Affine2, ASingularMapInvertsToTheIdentityAndSolvesToTheOrigin) {
    const Affine2 flat = Affine2::FromTRS({3, 4}, 0, {0, 1});
    EXPECT_EQ(flat.Inverse(), Affine2{});
    EXPECT_EQ(flat.Solve({3, 9}), (Vec2{0, 0}));
}

TEST(Angle, ConvertsBetweenDegreesAndRadians) {
    EXPECT_NEAR(Radians(180), 3.14159265f, 1e-6f);
    EXPECT_NEAR(Radians(-90), -1.57079633f, 1e-6f);
    EXPECT_NEAR(Degrees(1), 57.2957795f, 1e-4f);
    EXPECT_NEAR(Degrees(Radians(37.5f)), 37.5f, 1e-5f);
}
