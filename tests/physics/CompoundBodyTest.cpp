// A collider belongs to the body of its nearest ancestor with a rigid body; the hierarchy,
// moves, and bodies added or destroyed above it decide where its fixture is.

#include "physics/PhysicsFixture.h"

using namespace sl;
using sl::test::kBlock;

namespace {

class CompoundBody : public sl::test::PhysicsTest {
protected:
    // A player-like body: a root with a rigid body and a column of nested blocks.
    GameObject& player = Object("Player", {0, 200}, nullptr, 9);
    Rigidbody2D& body = player.AddComponent<Rigidbody2D>();
    std::vector<GameObject*> blocks;

    CompoundBody() { body.SetGravityScale(0); }

    GameObject& Grow() {
        GameObject& parent = blocks.empty() ? player : *blocks.back();
        GameObject& b =
            Object("Block", (parent.transform().Position() + Vec3{0, kBlock, 0}).XY(), &parent, 9);
        Box(b);
        blocks.push_back(&b);
        return b;
    }

    Hit2D At(Vec2 p) {
        return world.OverlapBox(p, {kBlock * 0.9f, kBlock * 0.9f}, 0, LayerMask::kEverything);
    }
};

} // namespace

TEST_F(CompoundBody, GrowsAndShrinksByChildColliders) {
    Box(player);
    for (int i = 0; i < 3; ++i)
        Grow();
    Steps(1);
    EXPECT_EQ(world.BodyCount(), 2) << "the player's body and the static ground body";
    EXPECT_EQ(world.FixtureCount(), 4);
    for (GameObject* b : blocks)
        EXPECT_EQ(b->GetComponent<Collider2D>()->AttachedRigidbody(), &body);

    // The whole column moves with the one body.
    body.SetVelocity({60, 0});
    Steps(30);
    const float x = player.transform().Position().x;
    EXPECT_NEAR(x, 30.0f, 0.5f);
    EXPECT_EQ(At({x, 200 + 3 * kBlock}).collider.Get(), blocks[2]->GetComponent<Collider2D>());

    // Shrinking: the destroyed top block takes its fixture with it.
    scene.Destroy(*blocks.back());
    blocks.pop_back();
    Steps(1);
    EXPECT_EQ(world.FixtureCount(), 3);
    EXPECT_FALSE(At({x, 200 + 3 * kBlock}));
    scene.FlushDestroyed();
    Steps(1);
    EXPECT_EQ(world.FixtureCount(), 3);
}

TEST_F(CompoundBody, ObjectReparentedOntoABlockJoinsTheBodyAndLeavesAgain) {
    Box(player);
    GameObject& top = Grow();
    Rigidbody2D& loose = Crate("Carryable", {100, 200});
    loose.SetGravityScale(0);
    Steps(1);
    EXPECT_EQ(world.BodyCount(), 3);

    // Picked up: its own body goes, it is parented to the top block and rides with the player.
    GameObject& carried = loose.gameObject();
    scene.Destroy(loose);
    carried.transform().SetParent(&top.transform(), false);
    carried.transform().SetLocalPosition({0, kBlock, 0});
    Steps(1);
    EXPECT_EQ(world.BodyCount(), 2);
    EXPECT_EQ(world.FixtureCount(), 3);
    body.SetVelocity({-60, 0});
    Steps(30);
    const float x = player.transform().Position().x;
    EXPECT_EQ(At({x, 200 + 2 * kBlock}).collider.Get(), carried.GetComponent<Collider2D>());

    // Dropped: back to the root with a body of its own, frozen in x; the player walks away
    // and the object falls straight down.
    scene.FlushDestroyed();
    carried.transform().SetParent(nullptr, true);
    auto& again = carried.AddComponent<Rigidbody2D>();
    again.SetConstraints(kFreezePositionX | kFreezeRotation);
    body.SetVelocity({240, 0});
    Steps(60);
    EXPECT_EQ(world.BodyCount(), 4) << "player, carryable, ground and the frozen axis's anchor";
    EXPECT_EQ(world.FixtureCount(), 3);
    EXPECT_EQ(carried.GetComponent<Collider2D>()->AttachedRigidbody(), &again);
    EXPECT_NEAR(carried.transform().Position().x, x, 1e-3f);
    EXPECT_LT(carried.transform().Position().y, 200 + 2 * kBlock - 40);
}

TEST_F(CompoundBody, ColliderFollowsBodiesAddedAndDestroyedAboveIt) {
    GameObject& block = Grow();
    Steps(1);
    const Collider2D& collider = *block.GetComponent<Collider2D>();
    EXPECT_EQ(collider.AttachedRigidbody(), &body);

    // A body on the block itself now owns the collider; the player's body is left bare.
    auto& own = block.AddComponent<Rigidbody2D>();
    own.SetGravityScale(0);
    own.SetVelocity({0, 120});
    Steps(30);
    EXPECT_EQ(collider.AttachedRigidbody(), &own);
    EXPECT_NEAR(block.transform().Position().y, 200 + kBlock + 60, 0.5f);
    EXPECT_NEAR(player.transform().Position().y, 200, 1e-3f);

    // Destroying that body hands the collider back to the player's body.
    scene.Destroy(own);
    scene.FlushDestroyed();
    body.SetVelocity({0, -60});
    Steps(30);
    EXPECT_EQ(collider.AttachedRigidbody(), &body);
    EXPECT_NEAR(block.transform().Position().y - player.transform().Position().y, kBlock + 60, 0.5f)
        << "the block keeps its place relative to the player and moves with it";
    const Vec3 p = block.transform().Position();
    EXPECT_EQ(At(p.XY()).collider.Get(), &collider);
}

TEST_F(CompoundBody, MovingAChildMovesItsFixture) {
    Box(player);
    GameObject& block = Grow();
    Steps(1);
    block.transform().SetLocalPosition({kBlock, 0, 0});
    EXPECT_EQ(At({kBlock, 200}).collider.Get(), block.GetComponent<Collider2D>())
        << "queries see the move before the next step";
    EXPECT_FALSE(At({0, 200 + kBlock}));
}

TEST_F(CompoundBody, StaticColliderHasNoBodyAndFollowsItsObject) {
    GameObject& wall = Object("Wall", {300, 0});
    BoxCollider2D& box = Box(wall);
    Steps(1);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(At({300, 0}));
    wall.transform().SetPosition({400, 0, 0});
    EXPECT_FALSE(At({300, 0}));
    EXPECT_TRUE(At({400, 0}));
    box.SetEnabled(false);
    EXPECT_FALSE(At({400, 0}));
}
