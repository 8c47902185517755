/*
 * Checks the polygon geometry used by physics: an overlap test, a sweep that finds the first
 * contact, and an inset that rewrites a vertex loop in place. Overlap and sweep run against the
 * same 32 by 32 cell with the same tolerance, under which shapes that only touch do not count as
 * hitting. The sweep is also compared with an overlap test of the area the box passes through, so
 * the two must agree near the contact distance.
 */
#include "platform/physics/ConvexMath.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sl;
using namespace sl::physics;

namespace {
constexpr float kTol = 1e-3f;
const ConvexPoly kCell = ConvexPoly::Rect({0, 0}, {32, 32});
} // namespace

TEST(ConvexMath, OverlapCountsRealOverlapNotTouching) {
    struct Case {
        const char* what;
        ConvexPoly box;
        bool overlaps;
    };
    // The 0.9 box in the next cell starts at 48 - 14.4 = 33.6, clear of the edge at 32. A 32 box
    // turned by 45 degrees reaches 22.6 from its centre, so from x = 50 it gets to 27.4 and
    // overlaps. The hair of 0.01 is ten times the tolerance.
    const Case cases[] = {
        {"0.9 box in the next cell", ConvexPoly::Box({48, 16}, {28.8f, 28.8f}, 0), false},
        {"0.9 box in the cell itself", ConvexPoly::Box({16, 16}, {28.8f, 28.8f}, 0), true},
        {"full box touching the side", ConvexPoly::Box({48, 16}, {32, 32}, 0), false},
        {"full box touching a corner", ConvexPoly::Box({48, 48}, {32, 32}, 0), false},
        {"full box a hair inside", ConvexPoly::Box({47.99f, 16}, {32, 32}, 0), true},
        {"turned box reaching in", ConvexPoly::Box({50, 16}, {32, 32}, 45), true},
        {"turned box clear of the corner", ConvexPoly::Box({56, 56}, {32, 32}, 45), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Overlaps(c.box, kCell, kTol), c.overlaps) << c.what;
        // The answer must not depend on which polygon is passed first.
        EXPECT_EQ(Overlaps(kCell, c.box, kTol), c.overlaps) << c.what << " (swapped)";
    }
}

TEST(ConvexMath, SweepFindsFirstContactAndMatchesSweptRectangle) {
    // A 10x10 box 20 above the cell's top, moved straight down.
    const ConvexPoly box = ConvexPoly::Box({16, 32 + 20 + 5}, {10, 10}, 0);
    // The box's underside is at 52 and the cell's top at 32, so contact comes after 20 of the 40
    // units, at fraction 0.5. The normal points up, from the cell towards the box.
    const SweepHit hit = Sweep(box, {0, -40}, kCell, kTol);
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(hit.normal.y, 1.0f);

    for (const float distance : {19.0f, 20.0f, 20.01f, 30.0f}) {
        // An upright box moved straight down covers exactly this rectangle, which gives an
        // independent answer for each distance.
        const bool swept = Overlaps(ConvexPoly::Rect({11, 52 - distance}, {21, 62}), kCell, kTol);
        EXPECT_EQ(Sweep(box, {0, -distance}, kCell, kTol).hit, swept) << distance;
    }
    EXPECT_FALSE(Sweep(box, {0, -20}, kCell, kTol).hit) << "ending exactly on the top touches";
    EXPECT_TRUE(Sweep(box, {0, -20.01f}, kCell, kTol).hit);
    EXPECT_FALSE(Sweep(box, {0, 40}, kCell, kTol).hit) << "moving away";
}

TEST(ConvexMath, InsetMovesEveryEdgeToItsLeftThroughConvexAndConcaveCorners) {
    // An L of three cells, counter-clockwise: five convex corners and one concave one at (1, 1).
    std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The loop runs counter-clockwise, so left of every edge is inside. At the concave corner one
    // edge moves down and the next moves left, taking (1, 1) to (0.75, 0.75).
    InsetLoop(l.data(), static_cast<int>(l.size()), 0.25f);
    const std::vector<Vec2> want = {{0.25f, 0.25f}, {1.75f, 0.25f}, {1.75f, 0.75f},
                                    {0.75f, 0.75f}, {0.75f, 1.75f}, {0.25f, 1.75f}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(l[i].x, want[i].x, 1e-5f) << i;
        EXPECT_NEAR(l[i].y, want[i].y, 1e-5f) << i;
    }
    ConvexPoly turned = ConvexPoly::Box({0, 0}, {4, 2}, 30);
    InsetLoop(turned.v.data(), turned.count, 0.5f);
    // Half a unit off each side turns 4 by 2 into 3 by 1. Comparing by index also requires the
    // inset to keep the order of the vertices.
    const ConvexPoly smaller = ConvexPoly::Box({0, 0}, {3, 1}, 30);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(turned.v[i].x, smaller.v[i].x, 1e-5f) << i;
        EXPECT_NEAR(turned.v[i].y, smaller.v[i].y, 1e-5f) << i;
    }
}
