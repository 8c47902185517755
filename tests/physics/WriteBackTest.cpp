// The write-back after a step reads only the bodies that may have moved: each object must still
// stand where its body is, however the body was woken from its sleep.

#include "platform/physics/HingeJoint2D.h"

#include "physics/PhysicsFixture.h"

using namespace sl;
using sl::test::kBlock;

namespace {

class WriteBack : public sl::test::PhysicsTest {
protected:
    TilemapCollider2D& ground = Ground({"##########"}, {-5 * kBlock, -kBlock}); // top at y = 0

    Rigidbody2D& Resting(const char* name, float x, int level = 0) {
        return Crate(name, {x, (0.5f + static_cast<float>(level)) * kBlock});
    }
    void Settle() {
        Steps(300);
        for (Component* c : scene.Registry(Rigidbody2D::StaticType()))
            ASSERT_TRUE(static_cast<Rigidbody2D*>(c)->IsSleeping()) << c->gameObject().Name();
    }
    // Steps, and after each step compares every object with its body (reading a body through
    // its component does not count as touching it).
    void StepsWritten(int n) {
        for (int i = 0; i < n; ++i) {
            Steps(1);
            for (Component* c : scene.Registry(Rigidbody2D::StaticType())) {
                const auto& rb = static_cast<const Rigidbody2D&>(*c);
                const Vec2 object = rb.gameObject().transform().Position().XY();
                ASSERT_EQ(object, rb.Position()) << rb.gameObject().Name() << ", step " << i;
            }
        }
    }
};

} // namespace

TEST_F(WriteBack, BodiesWokenThroughAStackFollowTheOnePushed) {
    Rigidbody2D& bottom = Resting("Bottom", 0);
    Rigidbody2D& middle = Resting("Middle", 0, 1);
    Rigidbody2D& top = Resting("Top", 0, 2);
    Settle();
    const float topX = top.Position().x;
    bottom.SetVelocity({3 * kBlock, 0});
    StepsWritten(40);
    EXPECT_GT(top.Position().x, topX + 1) << "the top box was carried along";
    EXPECT_FALSE(middle.IsSleeping());
}

TEST_F(WriteBack, AHingedBodyFollowsTheOneWoken) {
    Rigidbody2D& holder = Resting("Holder", -2 * kBlock);
    Rigidbody2D& arm = Resting("Arm", 2 * kBlock);
    arm.gameObject().AddComponent<HingeJoint2D>().SetConnectedBody(&holder);
    Settle();
    const float armX = arm.Position().x;
    holder.SetVelocity({-6 * kBlock, 0});
    StepsWritten(20);
    EXPECT_LT(arm.Position().x, armX - 1) << "the arm was pulled along";
}

TEST_F(WriteBack, BodiesFallWhenTheGroundUnderThemGoes) {
    Rigidbody2D& box = Resting("Box", kBlock);
    Settle();
    const float y = box.Position().y;
    ground.SetEnabled(false);
    StepsWritten(20);
    EXPECT_LT(box.Position().y, y - 1);
}

TEST_F(WriteBack, ABodyFallsWhenTheGamePullsAwayTheBodyUnderIt) {
    Rigidbody2D& platform = Crate("Platform", {3 * kBlock, 3 * kBlock});
    platform.SetBodyType(RigidbodyType2D::Kinematic);
    Rigidbody2D& box = Crate("Box", {3 * kBlock, 4 * kBlock});
    Settle();
    const float y = box.Position().y;
    platform.gameObject().transform().SetPosition({-3 * kBlock, 3 * kBlock, 0});
    StepsWritten(20);
    EXPECT_LT(box.Position().y, y - 1);
}
