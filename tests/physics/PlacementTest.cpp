// The world keeps colliders' placements between steps and reads them again only where a
// transform changed: every kind of change up an object's chain, made after the world settled
// (the body asleep), still moves the fixture.

#include "physics/PhysicsFixture.h"

#include <functional>

using namespace sl;
using sl::test::kBlock;

namespace {

// A static collider two levels below a plain object, and one two levels below a body.
struct Rig {
    Scene scene;
    // Declared after the scene, so it is destroyed before it, and ahead of the objects, so it is
    // already there when their colliders are made.
    PhysicsWorld world{scene};
    GameObject& frame = scene.CreateObject("Frame");
    GameObject& arm = scene.CreateObject("Arm", &frame);
    GameObject& tip = scene.CreateObject("Tip", &arm);
    GameObject& crate = scene.CreateObject("Crate");
    GameObject& mid = scene.CreateObject("Mid", &crate);
    GameObject& leaf = scene.CreateObject("Leaf", &mid);
    Rigidbody2D* body = nullptr;

    Rig() {
        arm.transform().SetLocalPosition({2 * kBlock, 0, 0});
        tip.transform().SetLocalPosition({kBlock, 0, 0}); // at (96, 0)
        crate.transform().SetPosition({0, 300, 0});
        mid.transform().SetLocalPosition({0, kBlock, 0});
        leaf.transform().SetLocalPosition({0, kBlock, 0}); // at (0, 364)
        for (GameObject* o : {&tip, &leaf})
            o->AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
        body = &crate.AddComponent<Rigidbody2D>();
        // Nothing lies under the crate, so without this it would fall instead of sleeping at (0,
        // 300).
        body->SetGravityScale(0);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.FixedStep(sl::test::kStep);
    }
    // An 8-unit probe overlaps an upright 32-unit box only if their centres are less than 20 units
    // apart on both axes, so a hit pins down where the fixture is.
    const GameObject* At(Vec2 p) { return world.OverlapBox(p, {8, 8}, 0).gameObject.Get(); }
};

} // namespace

TEST(Placement, EveryChangeUpTheChainMovesTheFixture) {
    // `now` is a point the fixture covers only after the change, `gone` one it covers only before.
    // Checking both catches a fixture that stayed behind as well as one that went astray.
    struct Case {
        const char* what;
        std::function<void(Rig&)> change;
        bool tipMoves; // else the leaf
        Vec2 now, gone;
    };
    const Case cases[] = {
        {"plain grandparent moved",
         [](Rig& r) {
             r.frame.transform().SetPosition({96, 0, 0});
         },
         true,
         {192, 0},
         {96, 0}},
        {"plain grandparent turned",
         [](Rig& r) { r.frame.transform().SetLocalRotation(90); },
         true,
         {0, 96},
         {96, 0}},
        {"plain parent scaled",
         [](Rig& r) {
             // Doubles both the tip's offset and its box: the centre goes to 64 + 2 * 32 = 128 and
             // the box spans 96 to 160. The probe at 152 would miss a box that moved but kept its
             // 32 units.
             r.arm.transform().SetLocalScale({2, 2, 1});
         },
         true,
         {152, 0},
         {84, 0}},
        {"plain grandparent reparented under the body",
         [](Rig& r) { r.frame.transform().SetParent(&r.mid.transform(), false); },
         true,
         {96, 332},
         {96, 0}},
        {"sleeping body moved",
         [](Rig& r) {
             r.crate.transform().SetPosition({100, 300, 0});
         },
         false,
         {100, 364},
         {0, 364}},
        {"sleeping body scaled",
         [](Rig& r) {
             // The leaf goes to 300 + 2 * (32 + 32) = 428 and its box starts at 396, clear of the
             // old place at 364.
             r.crate.transform().SetLocalScale({2, 2, 1});
         },
         false,
         {0, 428},
         {0, 364}},
        {"block between body and collider moved",
         [](Rig& r) {
             r.mid.transform().SetLocalPosition({kBlock, kBlock, 0});
         },
         false,
         {32, 364},
         {0, 364}},
        {"collider's object moved",
         [](Rig& r) {
             r.leaf.transform().SetPosition({-64, 364, 0});
         },
         false,
         {-64, 364},
         {0, 364}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        // Time for the body to fall asleep. The assertions after it confirm the settled start that
        // each case relies on; without them a pass could come from an awake body.
        r.Steps(60);
        ASSERT_TRUE(r.body->IsSleeping());
        ASSERT_EQ(r.At({96, 0}), &r.tip);
        ASSERT_EQ(r.At({0, 364}), &r.leaf);
        c.change(r);
        r.Steps(2);
        const GameObject* moved = c.tipMoves ? &r.tip : &r.leaf;
        EXPECT_EQ(r.At(c.now), moved);
        EXPECT_NE(r.At(c.gone), moved);
    }
}
