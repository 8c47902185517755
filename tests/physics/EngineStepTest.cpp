// Physics as the engine runs it: the world added as a module takes the engine's fixed steps.

#include "physics/PhysicsFixture.h"
#include "platform/app/Engine.h"

#include <cmath>

using namespace sl;
using sl::test::kBlock;

TEST(PhysicsInEngine, BodyFallsOntoTileGroundAndRests) {
    Engine engine;
    Scene& scene = engine.GetScene();
    PhysicsWorld world{scene};
    engine.AddModule(world);

    GameObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(8);
    ground.transform().SetPosition({0, -kBlock, 0});
    ground.AddComponent<TilemapCollider2D>().SetRows({"########"}); // top at y = 0
    GameObject& crate = scene.CreateObject("Crate");
    crate.transform().SetPosition({3.5f * kBlock, 5 * kBlock, 0});
    crate.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
    auto& body = crate.AddComponent<Rigidbody2D>();

    // A frame of two fixed steps' length runs two steps: the fall so far matches free fall.
    engine.RunFrame(2.0 / 60.0);
    const float g = -world.Settings().gravity.y;
    EXPECT_LT(body.Velocity().y, 0);
    EXPECT_NEAR(body.Velocity().y, -g * 2 / 60.0f, 0.05f * g / 60.0f);
    EXPECT_LT(crate.transform().Position().y, 5 * kBlock);

    for (int i = 0; i < 120; ++i)
        engine.RunFrame(1.0 / 60.0);
    // Resting on the tiles' top (within Box2D's contact skin), still, where it fell.
    const Vec3 p = crate.transform().Position();
    EXPECT_NEAR(p.y, kBlock / 2, 1.0f);
    EXPECT_NEAR(p.x, 3.5f * kBlock, 0.01f);
    EXPECT_LT(std::fabs(body.Velocity().y), 0.5f);
}
