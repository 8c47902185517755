// Hinges: a revolute joint between a body and its connected body, re-anchored at run time.

#include "platform/math/Angle.h"
#include "platform/physics/HingeJoint2D.h"

#include "physics/PhysicsFixture.h"

#include <cmath>

using namespace sl;
using sl::test::kBlock;

namespace {

class Hinges : public sl::test::PhysicsTest {
protected:
    // A fixed holder and an arm hanging from it.
    Rigidbody2D& holder = Crate("Holder", {0, 0});
    Rigidbody2D& arm = Crate("Arm", {40, 0});
    HingeJoint2D& hinge = arm.gameObject().AddComponent<HingeJoint2D>();

    Hinges() {
        holder.SetBodyType(RigidbodyType2D::Kinematic);
        holder.gameObject().GetComponent<Collider2D>()->SetEnabled(false);
        hinge.SetConnectedBody(&holder);
    }
    Vec2 ArmPos() { return arm.gameObject().transform().Position().XY(); }
};

} // namespace

TEST_F(Hinges, AutomaticConnectedAnchorHoldsTheArmWhereItWas) {
    Steps(60);
    EXPECT_EQ(hinge.ConnectedAnchor(), (Vec2{40, 0}));
    EXPECT_NEAR(ArmPos().x, 40, 0.1f);
    EXPECT_NEAR(ArmPos().y, 0, 0.1f);
}

TEST_F(Hinges, ConnectedAnchorSetAtRunTimeMovesTheArm) {
    hinge.SetAutoConfigureConnectedAnchor(false);
    hinge.SetConnectedAnchor({40, 0});
    Steps(10);
    hinge.SetConnectedAnchor({-40, 16});
    Steps(60);
    EXPECT_NEAR(ArmPos().x, -40, 0.1f);
    EXPECT_NEAR(ArmPos().y, 16, 0.1f);

    // The anchor follows the connected body when it moves.
    holder.SetVelocity({32, 0});
    Steps(60);
    EXPECT_NEAR(ArmPos().x - holder.gameObject().transform().Position().x, -40, 0.5f);
}

TEST_F(Hinges, ArmSwingsAboutItsAnchorAndLimitsHold) {
    hinge.SetAnchor({-20, 0}); // the arm's left end: the pivot is at (20, 0)
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        EXPECT_NEAR((ArmPos() - Vec2{20, 0}).Length(), 20, 0.2f) << "step " << i;
    }
    EXPECT_LT(hinge.JointAngle(), -20) << "it swung down";

    hinge.SetLimits(true, -10, 10);
    arm.gameObject().transform().SetPosition({40, 0, 0});
    arm.gameObject().transform().SetRotation(0);
    Steps(120);
    EXPECT_GE(hinge.JointAngle(), -11);
    EXPECT_GT(ArmPos().y, -20 * std::sin(Radians(11)));
}

TEST_F(Hinges, DestroyedConnectedBodyLeavesTheArmFixedToTheWorld) {
    Steps(5);
    scene.Destroy(holder.gameObject());
    scene.FlushDestroyed();
    Steps(60);
    EXPECT_NEAR(ArmPos().x, 40, 0.5f);
    EXPECT_NEAR(ArmPos().y, 0, 0.5f);
}

// The world looks at its hinges again only when told of a change: a hinge switched off, and one
// added, after the world has stepped take effect at the next step.
TEST_F(Hinges, HingeSwitchedOffOrAddedAfterSteppingTakesEffect) {
    Rigidbody2D& loose = Crate("Loose", {-40, 0});
    Steps(30);
    EXPECT_NEAR(ArmPos().y, 0, 0.1f) << "held";
    hinge.SetEnabled(false);
    Steps(30);
    EXPECT_LT(ArmPos().y, -10) << "the switched-off hinge let go";

    loose.gameObject().AddComponent<HingeJoint2D>(); // fixed to the world where it is
    const float lateY = loose.gameObject().transform().Position().y;
    EXPECT_LT(lateY, -10) << "fell";
    Steps(30);
    EXPECT_NEAR(loose.gameObject().transform().Position().y, lateY, 0.5f)
        << "the added hinge holds";
}
