// The world looks again only at what the scene announces: each kind of change made to a world
// that has settled (the crate asleep on its floor) must still reach it.

#include "physics/PhysicsFixture.h"

#include <functional>

using namespace sl;
using sl::test::kBlock;

namespace {

constexpr int kCrateLayer = 0;
constexpr int kApartLayer = 3; // collides with nothing on the crate's layer

PhysicsSettings ApartLayers() {
    PhysicsSettings s;
    s.SetLayersCollide(kCrateLayer, kApartLayer, false);
    return s;
}

// A crate resting on a floor two levels below a plain object.
struct Rig {
    Scene scene;
    // The world exists before any object does, so it learns of everything below through the
    // scene's announcements; the last test covers the opposite order.
    PhysicsWorld world{scene, ApartLayers()};
    GameObject& frame = scene.CreateObject("Frame");
    GameObject& holder = scene.CreateObject("Holder", &frame);
    GameObject& floor = scene.CreateObject("Floor", &holder);
    BoxCollider2D& floorBox = floor.AddComponent<BoxCollider2D>();
    GameObject& crate = scene.CreateObject("Crate");
    Rigidbody2D* body = nullptr;

    Rig() {
        // The floor spans y from -16 to 16, so the crate placed at 32 starts in contact and has no
        // drop to settle.
        floorBox.SetSize({10 * kBlock, kBlock});
        crate.transform().SetPosition({0, kBlock, 0});
        crate.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
        body = &crate.AddComponent<Rigidbody2D>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.FixedStep(sl::test::kStep);
    }
    float CrateY() const { return crate.transform().Position().y; }
};

} // namespace

TEST(SceneChanges, EachKindOfChangeReachesASettledWorld) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> change;
    };
    // Each takes the floor away from under the crate.
    const Case cases[] = {
        {"floor collider disabled", [](Rig& r) { r.floorBox.SetEnabled(false); }},
        {"plain grandparent deactivated", [](Rig& r) { r.frame.SetActive(false); }},
        {"floor moved to a layer the crate passes through",
         [](Rig& r) { r.floor.SetLayer(kApartLayer); }},
        {"floor object destroyed, before the end of the frame",
         [](Rig& r) { r.scene.Destroy(r.floor); }},
        {"floor collider destroyed, and the frame ended",
         [](Rig& r) {
             // Only the collider goes, and it is flushed before the next step; the case above
             // leaves a destroyed object unflushed. The world must let go of the floor in both.
             r.scene.Destroy(r.floorBox);
             r.scene.FlushDestroyed();
         }},
        {"plain grandparent moved away",
         [](Rig& r) {
             r.frame.transform().SetPosition({0, 500, 0});
         }},
        {"holder reparented under a far object",
         [](Rig& r) {
             GameObject& far = r.scene.CreateObject("Far");
             far.transform().SetPosition({1000, 0, 0});
             // With false the holder keeps its local position, so the floor lands at (1000, 0),
             // its left edge at 840.
             r.holder.transform().SetParent(&far.transform(), false);
         }},
        {"floor shrunk to a sliver beside the crate",
         [](Rig& r) {
             // The box now spans x from 112 to 144, while the crate's right side is at 16.
             r.floorBox.SetOffset({4 * kBlock, 0});
             r.floorBox.SetSize({kBlock, kBlock});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.Steps(90);
        // A sleeping body does not fall by itself, so dropping the floor is not enough: the change
        // must also wake the crate.
        ASSERT_TRUE(r.body->IsSleeping());
        ASSERT_NEAR(r.CrateY(), kBlock, 1.0f);
        c.change(r);
        r.Steps(60);
        // From 32 to below -32 is more than two blocks down, which a crate still held by the floor
        // cannot reach.
        EXPECT_LT(r.CrateY(), -kBlock);
    }
}

TEST(SceneChanges, CollidersFirstSeenOffJoinWhenTurnedOn) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> off, on;
    };
    const Case cases[] = {
        {"collider disabled", [](Rig& r) { r.floorBox.SetEnabled(false); },
         [](Rig& r) { r.floorBox.SetEnabled(true); }},
        {"grandparent inactive", [](Rig& r) { r.frame.SetActive(false); },
         [](Rig& r) { r.frame.SetActive(true); }},
        {"on a layer the crate passes through", [](Rig& r) { r.floor.SetLayer(kApartLayer); },
         [](Rig& r) { r.floor.SetLayer(kCrateLayer); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        // Three blocks above its resting height, so the crate is still well clear of the floor
        // when that is turned on two steps later.
        r.crate.transform().SetPosition({0, 4 * kBlock, 0});
        // Done before the first step, so no step has yet run with the floor in effect.
        c.off(r);
        r.Steps(2); // the world has seen the floor off, and the crate falls
        c.on(r);
        r.Steps(90);
        // Resting at 32 means the floor caught the crate; otherwise it would have fallen past.
        EXPECT_NEAR(r.CrateY(), kBlock, 1.0f);
    }
}

TEST(SceneChanges, AWorldMadeOnAFilledSceneTakesItIn) {
    Scene scene;
    GameObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<BoxCollider2D>().SetSize({10 * kBlock, kBlock});
    GameObject& crate = scene.CreateObject("Crate");
    crate.transform().SetPosition({0, 4 * kBlock, 0});
    crate.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
    crate.AddComponent<Rigidbody2D>();
    // Made last, so the objects came into being with no world to hear of them and it has to find
    // them in the scene itself. It also has to be destroyed before the scene, which this order
    // ensures.
    PhysicsWorld world{scene};
    for (int i = 0; i < 90; ++i)
        world.FixedStep(sl::test::kStep);
    EXPECT_NEAR(crate.transform().Position().y, kBlock, 1.0f);
    floor.transform().SetPosition({0, -1000, 0}); // a move after that is followed too
    for (int i = 0; i < 60; ++i)
        world.FixedStep(sl::test::kStep);
    EXPECT_LT(crate.transform().Position().y, -kBlock);
}
