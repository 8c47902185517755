// Colliders collide at their authored outlines: bodies rest on them without a gap, fit gaps of
// their own size, weigh what their boxes' areas say, and wake when a shape beside them comes or
// goes.

#include "physics/PhysicsFixture.h"

using namespace sl;
using sl::test::kBlock;

namespace {

class ShapeSize : public sl::test::PhysicsTest {
protected:
    float Y(const Rigidbody2D& r) const { return r.gameObject().transform().Position().y; }
    float X(const Rigidbody2D& r) const { return r.gameObject().transform().Position().x; }

    /// A crate asleep on a static box whose top is at 0.
    Rigidbody2D& SleepingOnAShelf(BoxCollider2D*& shelf) {
        shelf = &Box(Object("Shelf", {0, -kBlock / 2}), {4 * kBlock, kBlock});
        Rigidbody2D& crate = Crate("Crate", {0, kBlock / 2 + 2});
        Steps(300);
        EXPECT_TRUE(crate.IsSleeping());
        return crate;
    }
};

} // namespace

TEST_F(ShapeSize, BodiesRestOnTilesAndBoxesWithoutAGap) {
    Ground({"####"}, {-2 * kBlock, -kBlock}); // top at 0
    Box(Object("Shelf", {200, -kBlock / 2}), {4 * kBlock, kBlock});
    Rigidbody2D& onTiles = Crate("OnTiles", {0, kBlock / 2 + 4});
    Rigidbody2D& onBox = Crate("OnBox", {200, kBlock / 2 + 4});
    Steps(240);
    // Box2D's skin alone would hold them about half a unit up.
    EXPECT_NEAR(Y(onTiles), kBlock / 2, 0.2f);
    EXPECT_NEAR(Y(onBox), kBlock / 2, 0.2f);
}

TEST_F(ShapeSize, ABoxAsWideAsAGapSinksIntoItAndComesToRest) {
    Ground({"#.#", "###"}, {-1.5f * kBlock, -2 * kBlock}); // the gap's floor at -kBlock
    Rigidbody2D& crate = Crate("Crate", {0, kBlock / 2 + 4});
    Steps(300);
    EXPECT_NEAR(Y(crate), -kBlock / 2, 0.2f) << "it must not wedge between the gap's sides";
    EXPECT_NEAR(X(crate), 0, 0.05f);
    EXPECT_TRUE(crate.IsSleeping());
}

TEST_F(ShapeSize, AutomaticMassIsTheAuthoredArea) {
    Rigidbody2D& square = Crate("Square", {0, 0});
    GameObject& wide = Object("Wide", {200, 0});
    Box(wide, {2 * kBlock, kBlock});
    Rigidbody2D& wideBody = wide.AddComponent<Rigidbody2D>();
    square.SetUseAutoMass(true);
    wideBody.SetUseAutoMass(true);
    Steps(1);
    EXPECT_FLOAT_EQ(square.Mass(), 1.0f) << "one square metre at density 1";
    EXPECT_FLOAT_EQ(wideBody.Mass(), 2.0f);
}

TEST_F(ShapeSize, AutomaticMassCountsTheBodysOwnBoxesOnly) {
    // Two boxes below the body (one two levels down), a trigger that weighs nothing, a nested
    // body whose box is its own, and an unrelated crate beside it.
    GameObject& root = Object("Root", {0, 0});
    Box(root);
    GameObject& child = Object("Child", {kBlock, 0}, &root);
    GameObject& grandChild = Object("GrandChild", {2 * kBlock, 0}, &child);
    BoxCollider2D& far = Box(grandChild);
    Box(Object("Sensor", {0, kBlock}, &root), {2 * kBlock, kBlock}, true);
    GameObject& nested = Object("Nested", {0, 2 * kBlock}, &root);
    Box(nested);
    Rigidbody2D& nestedBody = nested.AddComponent<Rigidbody2D>();
    Rigidbody2D& body = root.AddComponent<Rigidbody2D>();
    Rigidbody2D& beside = Crate("Beside", {300, 0});
    for (Rigidbody2D* r : {&body, &nestedBody, &beside})
        r->SetUseAutoMass(true);
    Steps(1);
    EXPECT_FLOAT_EQ(body.Mass(), 2.0f);
    EXPECT_FLOAT_EQ(nestedBody.Mass(), 1.0f);
    EXPECT_FLOAT_EQ(beside.Mass(), 1.0f);
    far.SetEnabled(false);
    Steps(1);
    EXPECT_FLOAT_EQ(body.Mass(), 1.0f) << "a box that leaves takes its mass with it";
}

TEST_F(ShapeSize, ASleepingBodyFallsWhenTheShapeUnderItGoes) {
    BoxCollider2D* shelf = nullptr;
    Rigidbody2D& crate = SleepingOnAShelf(shelf);
    shelf->SetEnabled(false);
    Steps(30);
    EXPECT_LT(Y(crate), 0);
}

TEST_F(ShapeSize, ASleepingBodyIsPushedOutOfGroundThatAppearsInIt) {
    BoxCollider2D* shelf = nullptr;
    Rigidbody2D& crate = SleepingOnAShelf(shelf);
    Box(Object("Rising", {0, 4}), {4 * kBlock, 8}); // top 8 units into the crate
    Steps(60);
    EXPECT_GT(Y(crate), kBlock / 2 + 6);
}
