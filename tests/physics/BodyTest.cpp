// Rigid bodies: velocity, gravity scale, body types, frozen axes and waking when moved.

#include "physics/PhysicsFixture.h"

using namespace sl;
using sl::test::kBlock;

namespace {
class Bodies : public sl::test::PhysicsTest {};
} // namespace

// Sixty steps make one second, so gravity of 9.81 at 32 world units each gives the first crate a
// speed of about -314. The crate with gravity scale 0 keeps its 64 units per second and goes from
// x = 200 to 264 without dropping.
TEST_F(Bodies, VelocityAndGravityScaleInWorldUnits) {
    Rigidbody2D& a = Crate("A", {0, 0});
    Rigidbody2D& floating = Crate("B", {200, 0});
    floating.SetGravityScale(0);
    floating.SetVelocity({64, 0});
    EXPECT_EQ(floating.Velocity(), (Vec2{64, 0})) << "readable before the body joins the world";
    Steps(60);
    EXPECT_NEAR(a.Velocity().y, -9.81f * 32, 0.5f);
    EXPECT_NEAR(floating.gameObject().transform().Position().x, 264, 0.05f);
    EXPECT_NEAR(floating.gameObject().transform().Position().y, 0, 1e-4f);
}

TEST_F(Bodies, KinematicAndStaticBodiesIgnoreGravity) {
    Rigidbody2D& k = Crate("K", {0, 0});
    k.SetBodyType(RigidbodyType2D::Kinematic);
    k.SetVelocity({0, 32});
    Rigidbody2D& s = Crate("S", {100, 0});
    s.SetBodyType(RigidbodyType2D::Static);
    Steps(60);
    EXPECT_NEAR(k.gameObject().transform().Position().y, 32, 0.05f);
    EXPECT_EQ(s.gameObject().transform().Position().y, 0);
    // Gravity must start acting once the body turns dynamic. Even if the upward 32 carries over,
    // half a second of gravity takes off about 157, so the speed ends below zero.
    k.SetBodyType(RigidbodyType2D::Dynamic);
    Steps(30);
    EXPECT_LT(k.Velocity().y, 0);
}

TEST_F(Bodies, FrozenXAndRotationHoldUnderAPush) {
    Ground({"##########"}, {-5 * kBlock, -kBlock});
    // The ground's top is at y = 0, so both crates start one unit above their resting height of
    // kBlock / 2 and settle onto it.
    Rigidbody2D& held = Crate("Held", {0, kBlock / 2 + 1});
    held.SetConstraints(kFreezePositionX | kFreezeRotation);
    Rigidbody2D& pusher = Crate("Pusher", {-2 * kBlock, kBlock / 2 + 1});
    pusher.SetConstraints(kFreezeRotation);
    for (int i = 0; i < 120; ++i) {
        // The push is renewed before each step because contact with the held crate would use it
        // up. The vertical speed is passed back unchanged so gravity and the ground still act on
        // the pusher.
        pusher.SetVelocity({96, pusher.Velocity().y});
        Steps(1);
    }
    const Transform& t = held.gameObject().transform();
    EXPECT_NEAR(t.Position().x, 0, 0.1f);
    EXPECT_NEAR(t.Rotation(), 0, 1e-3f);
    EXPECT_NEAR(t.Position().y, kBlock / 2, 1.0f);
    // Two crates of width 32 touch when their centres are 32 apart, so the pusher stops near x =
    // -32. Unhindered it would cover 192 units in these two seconds and end at x = 128.
    EXPECT_LT(pusher.gameObject().transform().Position().x, -kBlock + 1) << "the pusher is stopped";
}

// The freeze has to win whether the spin is set before the body's first step or after it has
// already been stepped, hence one crate for each order.
TEST_F(Bodies, FrozenRotationRefusesASpin) {
    Rigidbody2D& before = Crate("Before", {0, 0});
    before.SetConstraints(kFreezeRotation);
    before.SetAngularVelocity(180);
    Steps(1);
    Rigidbody2D& after = Crate("After", {100, 0});
    after.SetConstraints(kFreezeRotation);
    Steps(1);
    after.SetAngularVelocity(180);
    Steps(20);
    // Exactly zero is expected here: the refused spin must be gone, not merely slowed.
    EXPECT_EQ(before.AngularVelocity(), 0);
    EXPECT_NEAR(before.gameObject().transform().Rotation(), 0, 1e-4f);
    EXPECT_NEAR(after.gameObject().transform().Rotation(), 0, 1e-4f);
}

TEST_F(Bodies, FrozenXAloneLetsTheBodyTurnAndFall) {
    // Starting at x = 50 shows that the axis is held where the body began and not at the world's
    // zero. In half a second it turns about 45 degrees and falls about 39 units, well past both
    // loose bounds.
    Rigidbody2D& r = Crate("R", {50, 0});
    r.SetConstraints(kFreezePositionX);
    r.SetAngularVelocity(90);
    Steps(30);
    EXPECT_NEAR(r.gameObject().transform().Position().x, 50, 1e-3f);
    EXPECT_LT(r.gameObject().transform().Position().y, -20);
    EXPECT_GT(r.gameObject().transform().Rotation(), 20);
}

TEST_F(Bodies, FrozenAxisFollowsAMoveByTheGame) {
    Rigidbody2D& r = Crate("R", {0, 0});
    r.SetConstraints(kFreezePositionX);
    // These steps let the freeze take hold at x = 0 first. If it did not move along with the later
    // position change, the crate would be drawn back from 100.
    Steps(5);
    r.gameObject().transform().SetPosition({100, 0, 0});
    Steps(30);
    EXPECT_NEAR(r.gameObject().transform().Position().x, 100, 1e-3f);
}

TEST_F(Bodies, SleepingBodyWakesWhenMoved) {
    Ground({"#####"}, {-2 * kBlock - 16, -kBlock});
    Rigidbody2D& r = Crate("R", {0, kBlock / 2 + 1});
    // Four seconds cover the short drop and the rest needed before sleep. The check after it is an
    // ASSERT because waking means nothing if the body never slept.
    Steps(240);
    ASSERT_TRUE(r.IsSleeping());
    r.gameObject().transform().SetPosition({0, 100, 0});
    Steps(1);
    EXPECT_FALSE(r.IsSleeping());
    // From y = 100 to the resting height of 16 is a fall of about 0.73 seconds, so one second is
    // enough. A body moved but left asleep would still hang at 100.
    Steps(60);
    EXPECT_LT(r.gameObject().transform().Position().y, kBlock);
}

TEST_F(Bodies, RemovedBodyLeavesTheWorldAndNestedBodyFollowsItsParent) {
    Rigidbody2D& parent = Crate("Parent", {0, 0});
    parent.SetGravityScale(0);
    GameObject& arm = Object("Arm", {40, 0}, &parent.gameObject());
    Box(arm, {8, 8});
    Rigidbody2D& armBody = arm.AddComponent<Rigidbody2D>();
    armBody.SetBodyType(RigidbodyType2D::Kinematic);
    parent.SetVelocity({60, 0});
    Steps(30);
    EXPECT_NEAR(arm.transform().Position().x - parent.gameObject().transform().Position().x, 40,
                1e-3f);
    // The parent covers 60 / 60 = 1 unit a step, so 1.5 allows the nested body to lag by one step
    // but not by two.
    EXPECT_NEAR(armBody.Position().x, arm.transform().Position().x, 1.5f)
        << "a step behind at most";
    // The parent, the arm and the world's own static ground body make three. Destroying the parent
    // takes the arm with it, which leaves the ground body alone and no fixtures.
    EXPECT_EQ(world.BodyCount(), 3);
    scene.Destroy(parent.gameObject());
    scene.FlushDestroyed();
    Steps(1);
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(world.FixtureCount(), 0);
}
