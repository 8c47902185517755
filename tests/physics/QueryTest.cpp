// Overlap and box-cast queries: real overlap only, layer masks, the first collider, and the
// downward cast as the overlap of its swept rectangle.

#include "physics/PhysicsFixture.h"

using namespace sl;
using sl::test::kBlock;

namespace {

// 28.8 units: centred in a cell, it keeps 1.6 units clear of the neighbouring cells on each side.
constexpr float kRoom = 0.9f * kBlock;

class Queries : public sl::test::PhysicsTest {
protected:
    // Solid cells at x = 0..2 of row 0 and a pillar at (5, 0..2); each cell is 32 units.
    TilemapCollider2D& ground = Ground({".....#", ".....#", "###..#"});
    int groundMask = LayerMask::GetMask("Ground");

    static Vec2 Cell(int x, int y) {
        return {(static_cast<float>(x) + 0.5f) * kBlock, (static_cast<float>(y) + 0.5f) * kBlock};
    }
};

} // namespace

TEST_F(Queries, RoomTestSeesOverlapButNotTouching) {
    struct Case {
        const char* what;
        Vec2 center, size;
        bool hit;
    };
    // Cell(3, 0) is centred at x = 112, so a full box there starts at 96, exactly where the floor
    // ends, and must miss; 0.02 wider, it starts at 95.99 and must hit. The box at Cell(5, 1)
    // crosses no edge of the outline, so it hits only if the inside counts as solid.
    const Case cases[] = {
        {"0.9 box in the empty cell next to a solid one", Cell(3, 0), {kRoom, kRoom}, false},
        {"0.9 box in a solid cell", Cell(1, 0), {kRoom, kRoom}, true},
        {"0.9 box deep inside the ground's outline", Cell(5, 1), {kRoom, kRoom}, true},
        {"full box touching the side", Cell(3, 0), {kBlock, kBlock}, false},
        {"full box resting on top", Cell(1, 1), {kBlock, kBlock}, false},
        {"a hair wider reaches in", Cell(3, 0), {kBlock + 0.02f, kBlock}, true},
        {"0.9 box above the floor", Cell(0, 1), {kRoom, kRoom}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<bool>(world.OverlapBox(c.center, c.size, 0, groundMask)), c.hit)
            << c.what;
}

TEST_F(Queries, ResultNamesTheColliderAndItsObject) {
    const Hit2D hit = world.OverlapBox(Cell(1, 0), {kRoom, kRoom}, 0, groundMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.Get(), &ground);
    EXPECT_EQ(hit.gameObject.Get(), &ground.gameObject());
}

// A and B fill the same cell, so only the mask and the order in which they were made can decide
// between them.
TEST_F(Queries, LayerMaskFiltersAndTheEarlierColliderComesFirst) {
    GameObject& a = Object("A", Cell(3, 1), nullptr, 9);
    Box(a);
    GameObject& b = Object("B", Cell(3, 1), nullptr, 10);
    Box(b);
    EXPECT_EQ(world.OverlapBox(Cell(3, 1), {kRoom, kRoom}, 0, LayerMask::GetMask("Carryable"))
                  .gameObject.Get(),
              &b);
    EXPECT_EQ(
        world.OverlapBox(Cell(3, 1), {kRoom, kRoom}, 0, LayerMask::GetMask("Player", "Carryable"))
            .gameObject.Get(),
        &a);
    EXPECT_FALSE(world.OverlapBox(Cell(3, 1), {kRoom, kRoom}, 0, groundMask));
    // A name that matches no layer adds no bit and leaves the others intact.
    EXPECT_EQ(LayerMask::GetMask("Ground", "Player", "NoSuchLayer"), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::LayerToName(12), "NoPause");
}

TEST_F(Queries, TurnedBoxUsesItsTurnedOutline) {
    // A 20x20 box centred 12 units right of the floor's end clears it upright, not turned 45.
    const Vec2 c{3 * kBlock + 12, 16};
    // Upright, the box starts at 108 - 10 = 98, two units past the floor's end at 96. Turned, its
    // corner reaches 108 - 14.14 = 93.86, inside the floor.
    EXPECT_FALSE(world.OverlapBox(c, {20, 20}, 0, groundMask));
    EXPECT_TRUE(world.OverlapBox(c, {20, 20}, 45, groundMask));
}

TEST_F(Queries, DownwardCastReachesExactlyItsDistance) {
    // A 10x10 probe whose bottom is 20 units above the floor (top at y = 32).
    const Vec2 origin{Cell(1, 0).x, 32 + 20 + 5};
    EXPECT_FALSE(world.BoxCast(origin, {10, 10}, 0, {0, -1}, 20, groundMask)) << "ends touching";
    // The extra 0.05 turns touching into overlap. The distance reported is that of first contact,
    // 20, not the full length of the cast.
    const Hit2D hit = world.BoxCast(origin, {10, 10}, 0, {0, -1}, 20.05f, groundMask);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 20, 1e-3f);
    EXPECT_NEAR(hit.centroid.y, 32 + 5, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);

    // The same as the overlap of the swept rectangle, at any height.
    for (float gap = 0.0f; gap < 12.0f; gap += 0.75f) {
        // The swept box is 20 units tall with its bottom at 32 + gap - 10, so the answer turns
        // from hit to miss between the gaps 9.75 and 10.5. No gap tried is exactly 10, where mere
        // touching would decide.
        const Vec2 from{Cell(0, 0).x + 7, 32 + gap + 5};
        const float distance = 10;
        const Vec2 swept{from.x, from.y - distance / 2};
        EXPECT_EQ(
            static_cast<bool>(world.BoxCast(from, {10, 10}, 0, {0, -1}, distance, groundMask)),
            static_cast<bool>(world.OverlapBox(swept, {10, 10 + distance}, 0, groundMask)))
            << "gap " << gap;
    }
}

TEST_F(Queries, CastOfLengthZeroIsTheOverlapAndCastsFindTheNearest) {
    // With length 0 the direction has no effect, so it need not be a unit vector.
    EXPECT_TRUE(world.BoxCast(Cell(1, 0), {kRoom, kRoom}, 0, {1, 1}, 0, groundMask));
    EXPECT_FALSE(world.BoxCast(Cell(3, 0), {kRoom, kRoom}, 0, {1, 1}, 0, groundMask));
    // Made after the ground but standing in front of the pillar: picking the earlier collider, as
    // the overlap does, would give the wrong answer here.
    GameObject& crate = Object("Crate", Cell(4, 0));
    Box(crate);
    const Hit2D hit = world.BoxCast(Cell(3, 0) - Vec2{0, 0}, {10, 10}, 0, {1, 0}, 200);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject.Get(), &crate) << "the crate comes before the pillar";
    // The probe's right side starts at 112 + 5 = 117 and the crate's left side is at 128, so 11
    // units.
    EXPECT_NEAR(hit.distance, kBlock - 10 / 2.0f - kBlock / 2, 1e-3f);
}
