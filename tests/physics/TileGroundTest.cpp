// Walking across a floor of many tiles: the merged outline has no seams to catch on.

#include "physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>

using namespace sl;
using sl::test::kBlock;

namespace {
class TileGround : public sl::test::PhysicsTest {};
} // namespace

TEST_F(TileGround, BodyWalksAcrossAtConstantSpeedWithoutAVerticalJolt) {
    // 40 tiles with a different depth every few tiles: the walking surface is one edge.
    Ground({"########################################", "##..####...######..###....#####..#######"},
           {-5 * kBlock, -2 * kBlock});
    // The box's bottom starts at 17 - 15 = 2 units above the surface. The 30 steps before
    // measuring take up that drop, which would otherwise count as a jolt.
    GameObject& walker = Object("Walker", {0, kBlock / 2 + 1}, nullptr, 9);
    Box(walker, {kBlock - 2, kBlock - 2});
    auto& body = walker.AddComponent<Rigidbody2D>();
    body.SetConstraints(kFreezeRotation);
    Steps(30);
    float lowest = 1e9f, highest = -1e9f, maxVy = 0;
    float lastX = walker.transform().Position().x;
    for (int i = 0; i < 240; ++i) {
        // Set again each step because friction would slow the walker. The vertical part is passed
        // through unchanged, since overwriting it would hide a jolt.
        body.SetVelocity({200, body.Velocity().y});
        Steps(1);
        const Vec3 p = walker.transform().Position();
        EXPECT_NEAR(p.x - lastX, 200 * sl::test::kStep, 0.05f) << "step " << i;
        lastX = p.x;
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        maxVy = std::max(maxVy, std::fabs(body.Velocity().y));
    }
    // 240 steps of 200 / 60 units make 800, or 25 blocks, and stop short of the floor's end at x =
    // 1120.
    EXPECT_GT(walker.transform().Position().x, 24 * kBlock);
    EXPECT_LT(highest - lowest, 0.05f);
    EXPECT_LT(maxVy, 1.0f);
}

TEST_F(TileGround, CellsChangedAtRunTimeReshapeTheGround) {
    TilemapCollider2D& map = Ground({"###"});
    EXPECT_TRUE(world.OverlapBox({48, 16}, {20, 20}, 0));
    map.SetSolid(1, 0, false);
    // No step runs between the change and this query, so the new outline has to count at once.
    EXPECT_FALSE(world.OverlapBox({48, 16}, {20, 20}, 0));
    // 20 units wide in a 32-unit gap: 6 units are free on each side, so the walls do not hold it.
    GameObject& faller = Object("Faller", {48, 40});
    Box(faller, {20, 20});
    Rigidbody2D& r = faller.AddComponent<Rigidbody2D>();
    Steps(60);
    EXPECT_LT(r.gameObject().transform().Position().y, 0) << "falls through the gap";
}
