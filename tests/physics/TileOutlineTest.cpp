/*
 * Checks the tracing of solid cells into closed loops on small grids drawn as text. Grid() turns
 * the text into a TileGrid, TraceOutlines() returns its loops, and the tests judge them by corner
 * count and by TwiceArea(), whose sign gives the direction. Loops around solid cells run
 * counterclockwise and count positive; loops around holes run clockwise and count negative.
 */
#include "platform/physics/TileOutline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace sl::physics;
using testing::ElementsAre;

namespace {

// Rows of '#' (solid) and '.', the top row first.
TileGrid Grid(const std::vector<std::string>& rows) {
    TileGrid g(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    // The text runs downwards but the grid's y runs upwards, so of two rows, rows[0] goes to y =
    // 1.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t x = 0; x < rows[r].size(); ++x)
            g.SetSolid(static_cast<int>(x), static_cast<int>(rows.size() - 1 - r),
                       rows[r][x] == '#');
    return g;
}

// The shoelace sum, left undivided so that it stays a whole number: a single cell gives 2
// counterclockwise and -2 clockwise.
long TwiceArea(const std::vector<GridPoint>& loop) {
    long sum = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        // The remainder joins the last corner back to the first, closing the loop.
        const GridPoint a = loop[i], b = loop[(i + 1) % loop.size()];
        sum += static_cast<long>(a.x) * b.y - static_cast<long>(b.x) * a.y;
    }
    return sum;
}

} // namespace

TEST(TileOutline, FloorOfManyTilesIsOneRectangle) {
    const auto loops = TraceOutlines(Grid({"##########"}));
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_THAT(loops[0],
                ElementsAre(GridPoint{0, 0}, GridPoint{10, 0}, GridPoint{10, 1}, GridPoint{0, 1}));
}

TEST(TileOutline, StepMergesStraightRunsCounterClockwise) {
    const auto loops = TraceOutlines(Grid({"..##", "####"}));
    ASSERT_EQ(loops.size(), 1u);
    // Corners at (0, 0), (4, 0), (4, 2), (2, 2), (2, 1) and (0, 1); an unmerged run would add
    // more.
    EXPECT_EQ(loops[0].size(), 6u);
    EXPECT_EQ(TwiceArea(loops[0]), 2 * 6);
}

TEST(TileOutline, HoleGetsAClockwiseLoop) {
    const auto loops = TraceOutlines(Grid({"###", "#.#", "###"}));
    ASSERT_EQ(loops.size(), 2u);
    long outer = 0, inner = 0;
    // Sorted by sign, so the test does not depend on which loop is returned first.
    for (const auto& loop : loops)
        (TwiceArea(loop) > 0 ? outer : inner) = TwiceArea(loop);
    EXPECT_EQ(outer, 2 * 9);
    EXPECT_EQ(inner, -2 * 1);
}

// The cells share only the point (1, 1). One loop through both would pass that point twice and
// cross or pinch itself there.
TEST(TileOutline, CellsMeetingAtACornerGetSeparateLoops) {
    const auto loops = TraceOutlines(Grid({".#", "#."}));
    ASSERT_EQ(loops.size(), 2u);
    for (const auto& loop : loops) {
        EXPECT_EQ(loop.size(), 4u);
        EXPECT_EQ(TwiceArea(loop), 2);
    }
}
