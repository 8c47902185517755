// A scripted scene run twice in fresh worlds gives bit-identical bodies.

#include "physics/PhysicsFixture.h"

#include <cstring>

using namespace sl;
using sl::test::kBlock;

namespace {

// Hashes the float's exact bits, so even a difference in the last place changes the result, and 0
// and -0 count as different. Each value is mixed into the running hash, which makes the order of
// the calls matter.
uint64_t Mix(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

// Player walking and growing, crates tumbling onto tile ground, a trigger, a drop.
uint64_t RunScript() {
    // Scene and world are local, so a second run starts from nothing and shares no state with the
    // first.
    Scene scene;
    PhysicsWorld world(scene);
    GameObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(8);
    ground.AddComponent<TilemapCollider2D>().SetRows(
        {"#..............#", "#......##......#", "################"});
    GameObject& player = scene.CreateObject("Player");
    player.transform().SetPosition({2.5f * kBlock, 3.6f * kBlock, 0});
    player.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
    auto& body = player.AddComponent<Rigidbody2D>();
    body.SetConstraints(kFreezeRotation);
    std::vector<Rigidbody2D*> crates;
    for (int i = 0; i < 6; ++i) {
        GameObject& c = scene.CreateObject("Crate");
        // Staggered heights and tilts of 0 to 35 degrees make the crates land at different times
        // and tumble, which exercises many contacts.
        c.transform().SetPosition({(4.0f + 1.3f * static_cast<float>(i)) * kBlock,
                                   (5.0f + static_cast<float>(i % 3)) * kBlock, 0});
        c.transform().SetRotation(7.0f * static_cast<float>(i));
        c.AddComponent<BoxCollider2D>().SetSize({24, 24});
        crates.push_back(&c.AddComponent<Rigidbody2D>());
    }
    GameObject& area = scene.CreateObject("Area");
    area.transform().SetPosition({8 * kBlock, 4 * kBlock, 0});
    auto& trigger = area.AddComponent<BoxCollider2D>();
    trigger.SetSize({3 * kBlock, kBlock});
    trigger.SetIsTrigger(true);

    GameObject* top = &player;
    for (int step = 0; step < 300; ++step) {
        // The player turns round every 60 steps. Its vertical speed is kept so that falling and
        // landing stay with the simulation.
        body.SetVelocity({step % 120 < 60 ? 90.0f : -90.0f, body.Velocity().y});
        // Runs at steps 10, 60, 110, 160, 210 and 260. Each block is parented to the one before,
        // so the player's column grows by six while the world is running.
        if (step % 50 == 10) {
            GameObject& b = scene.CreateObject("Block", top);
            b.transform().SetLocalPosition({0, kBlock, 0});
            b.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
            top = &b;
        }
        // Changing constraints on a body that has been simulated for 200 steps brings that path
        // into the comparison too.
        if (step == 200) crates[2]->SetConstraints(kFreezePositionX | kFreezeRotation);
        world.FixedStep(sl::test::kStep);
    }
    uint64_t h = 1469598103934665603ull;
    // Only objects with a rigid body are hashed: the player and six crates, in the scene's order.
    // The blocks count through their effect on the player's motion.
    for (const auto& o : scene.Objects())
        if (const auto* rb = o->GetComponent<Rigidbody2D>()) {
            const Vec3 p = o->transform().Position();
            for (float v : {p.x, p.y, o->transform().Rotation(), rb->Velocity().x, rb->Velocity().y,
                            rb->AngularVelocity()})
                h = Mix(h, v);
        }
    return h;
}

} // namespace

// The two hashes are compared with each other and not with a stored number, so a change in physics
// tuning does not break this test.
TEST(Determinism, ScriptedSceneRunTwiceHashesTheSame) {
    const uint64_t first = RunScript();
    EXPECT_EQ(RunScript(), first);
}
