// The physics layer's step against a raw Box2D step of the same level-sized world: one
// player body of 16 blocks, 200 ground tiles, 20 loose dynamic boxes and 10 trigger areas.
// The raw world is built by hand with Box2D's own calls (the benchmark is the one place
// outside the engine layer that names Box2D, to have something to compare with).

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace sl;

constexpr float kBlock = 32.0f;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUp = 120;

// Ground: a floor of 120 tiles and four platforms of 20, each one tile high.
struct Strip {
    int x, y, length;
};
constexpr Strip kStrips[] = {{0, 0, 120}, {10, 4, 20}, {40, 6, 20}, {70, 4, 20}, {95, 7, 20}};

float WalkSpeed(int step) {
    return (step / 240) % 2 == 0 ? 100.0f : -100.0f;
}
Vec2 BoxAt(int i) {
    return {(8.0f + 5.5f * static_cast<float>(i)) * kBlock, 3.0f * kBlock};
}
Vec2 TriggerAt(int i) {
    return {(6.0f + 11.0f * static_cast<float>(i)) * kBlock, 1.5f * kBlock};
}
constexpr Vec2 kPlayerStart{30 * kBlock, 1.52f * kBlock};

std::vector<std::string> TileRows() {
    std::vector<std::string> rows(8, std::string(120, '.'));
    for (const Strip& s : kStrips)
        for (int x = s.x; x < s.x + s.length; ++x)
            rows[static_cast<size_t>(7 - s.y)][static_cast<size_t>(x)] = '#';
    return rows;
}

struct LayerLevel {
    Scene scene;
    PhysicsWorld world{scene};
    Rigidbody2D* player = nullptr;
    int step = 0;

    LayerLevel() {
        GameObject& ground = scene.CreateObject("Ground");
        ground.SetLayer(8);
        ground.AddComponent<TilemapCollider2D>().SetRows(TileRows());

        GameObject& root = scene.CreateObject("Player");
        root.SetLayer(9);
        root.transform().SetPosition({kPlayerStart.x, kPlayerStart.y, 0});
        player = &root.AddComponent<Rigidbody2D>();
        player->SetConstraints(kFreezeRotation);
        GameObject* parent = &root;
        for (int i = 0; i < 16; ++i) {
            GameObject& block = scene.CreateObject("Block", parent);
            block.SetLayer(9);
            block.transform().SetLocalPosition({0, i == 0 ? 0.0f : kBlock, 0});
            block.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
            parent = &block;
        }
        for (int i = 0; i < 20; ++i) {
            GameObject& box = scene.CreateObject("Box");
            box.SetLayer(10);
            box.transform().SetPosition({BoxAt(i).x, BoxAt(i).y, 0});
            box.AddComponent<BoxCollider2D>().SetSize({24, 24});
            box.AddComponent<Rigidbody2D>();
        }
        for (int i = 0; i < 10; ++i) {
            GameObject& area = scene.CreateObject("Trigger");
            area.SetLayer(11);
            area.transform().SetPosition({TriggerAt(i).x, TriggerAt(i).y, 0});
            auto& box = area.AddComponent<BoxCollider2D>();
            box.SetSize({kBlock, kBlock});
            box.SetIsTrigger(true);
        }
    }
    static constexpr int kWarm = kWarmUp;
    /// The game's part of a step, before the physics.
    void Drive() { player->SetVelocity({WalkSpeed(step++), player->Velocity().y}); }
    void Step() {
        Drive();
        world.FixedStep(kDt);
    }
};

// The same world with one object outside physics moved every step, as a game's camera or an
// animated sprite would be: the layer then checks the colliders' placements through the
// transforms' versions instead of skipping them as a whole.
struct BusyLevel : LayerLevel {
    GameObject& decoration = scene.CreateObject("Decoration");
    void Drive() {
        decoration.transform().SetLocalPosition({static_cast<float>(step % 100), 0, 0});
        LayerLevel::Drive();
    }
    void Step() {
        Drive();
        world.FixedStep(kDt);
    }
};

// The layer builds every shape a skin smaller, so that it collides at its authored outline.
constexpr float kSkin = b2_polygonRadius;

b2Vec2 M(Vec2 units) {
    return {units.x / kBlock, units.y / kBlock};
}

void UnitMass(b2Body& body) {
    b2MassData md;
    body.GetMassData(&md);
    md.I *= 1.0f / md.mass;
    md.mass = 1.0f;
    body.SetMassData(&md);
}

struct RawLevel {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* player = nullptr;
    int step = 0;

    RawLevel() {
        b2BodyDef staticDef;
        b2Body* ground = world.CreateBody(&staticDef);
        for (const Strip& s : kStrips) {
            const float x0 = static_cast<float>(s.x), x1 = static_cast<float>(s.x + s.length);
            const float y0 = static_cast<float>(s.y), y1 = y0 + 1;
            const b2Vec2 loop[4] = {{x0 + kSkin, y0 + kSkin},
                                    {x1 - kSkin, y0 + kSkin},
                                    {x1 - kSkin, y1 - kSkin},
                                    {x0 + kSkin, y1 - kSkin}};
            b2ChainShape chain;
            chain.CreateLoop(loop, 4);
            Fixture(*ground, chain, 8, false);
        }
        b2BodyDef playerDef;
        playerDef.type = b2_dynamicBody;
        playerDef.fixedRotation = true;
        playerDef.position = M(kPlayerStart);
        player = world.CreateBody(&playerDef);
        for (int i = 0; i < 16; ++i) {
            b2PolygonShape box;
            box.SetAsBox(0.5f - kSkin, 0.5f - kSkin, b2Vec2(0, static_cast<float>(i)), 0);
            Fixture(*player, box, 9, false);
        }
        UnitMass(*player);
        for (int i = 0; i < 20; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = M(BoxAt(i));
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(12 / kBlock - kSkin, 12 / kBlock - kSkin);
            Fixture(*body, box, 10, false);
            UnitMass(*body);
        }
        for (int i = 0; i < 10; ++i) {
            b2PolygonShape box;
            box.SetAsBox(0.5f - kSkin, 0.5f - kSkin, M(TriggerAt(i)), 0);
            Fixture(*ground, box, 11, true);
        }
    }
    static void Fixture(b2Body& body, const b2Shape& shape, int layer, bool sensor) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = sensor ? 0.0f : 1.0f;
        def.friction = 0.4f;
        def.isSensor = sensor;
        def.filter.categoryBits = static_cast<uint16>(1u << layer);
        def.filter.maskBits = 0xFFFF;
        body.CreateFixture(&def);
    }
    void Step() {
        const float speed = WalkSpeed(step++) / kBlock;
        player->SetLinearVelocity(b2Vec2(speed, player->GetLinearVelocity().y));
        world.Step(kDt, 8, 3);
    }
};

template <class Level>
void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    for (int i = 0; i < kWarmUp; ++i)
        level.Step();
    for (auto _ : state)
        level.Step();
}

BENCHMARK(BM_PhysicsStep<RawLevel>)->Name("BM_RawBox2DStep");
BENCHMARK(BM_PhysicsStep<LayerLevel>)->Name("BM_LayerStep");
BENCHMARK(BM_PhysicsStep<BusyLevel>)->Name("BM_LayerStepOtherObjectMoving");

// A level standing idle: n boxes asleep on shelves of 100, and n trigger areas above them that
// nothing touches. Box2D skips the sleeping bodies; the layer's share is its sync.
constexpr int kShelfBoxes = 100;
Vec2 RestingBoxAt(int i) {
    return {static_cast<float>(i % kShelfBoxes) * 2 * kBlock,
            static_cast<float>(i / kShelfBoxes) * 6 * kBlock + 12};
}
Vec2 ShelfAt(int row) {
    return {(kShelfBoxes - 1) * kBlock, static_cast<float>(row) * 6 * kBlock - kBlock / 2};
}
Vec2 IdleTriggerAt(int i) {
    return RestingBoxAt(i) + Vec2{0, 3 * kBlock};
}
constexpr Vec2 kShelfSize{2 * kShelfBoxes * kBlock, kBlock};
constexpr int kSettle = 240;

struct IdleLayer {
    Scene scene;
    PhysicsWorld world{scene};
    explicit IdleLayer(int n) {
        for (int row = 0; row * kShelfBoxes < n; ++row) {
            GameObject& shelf = scene.CreateObject("Shelf");
            shelf.transform().SetPosition({ShelfAt(row).x, ShelfAt(row).y, 0});
            shelf.AddComponent<BoxCollider2D>().SetSize(kShelfSize);
        }
        for (int i = 0; i < n; ++i) {
            GameObject& box = scene.CreateObject("Box");
            box.transform().SetPosition({RestingBoxAt(i).x, RestingBoxAt(i).y, 0});
            box.AddComponent<BoxCollider2D>().SetSize({24, 24});
            box.AddComponent<Rigidbody2D>();
            GameObject& area = scene.CreateObject("Trigger");
            area.transform().SetPosition({IdleTriggerAt(i).x, IdleTriggerAt(i).y, 0});
            auto& trigger = area.AddComponent<BoxCollider2D>();
            trigger.SetSize({kBlock, kBlock});
            trigger.SetIsTrigger(true);
        }
    }
    static constexpr int kWarm = kSettle;
    void Drive() {}
    void Step() { world.FixedStep(kDt); }
};

struct IdleRaw {
    b2World world{b2Vec2(0, -9.81f)};
    explicit IdleRaw(int n) {
        b2BodyDef staticDef;
        b2Body* ground = world.CreateBody(&staticDef);
        for (int row = 0; row * kShelfBoxes < n; ++row) {
            b2PolygonShape shelf;
            shelf.SetAsBox(kShelfSize.x / 2 / kBlock - kSkin, kShelfSize.y / 2 / kBlock - kSkin,
                           M(ShelfAt(row)), 0);
            RawLevel::Fixture(*ground, shelf, 0, false);
        }
        for (int i = 0; i < n; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = M(RestingBoxAt(i));
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(12 / kBlock - kSkin, 12 / kBlock - kSkin);
            RawLevel::Fixture(*body, box, 0, false);
            UnitMass(*body);
            b2PolygonShape area;
            area.SetAsBox(0.5f - kSkin, 0.5f - kSkin, M(IdleTriggerAt(i)), 0);
            RawLevel::Fixture(*ground, area, 0, true);
        }
    }
    void Step() { world.Step(kDt, 8, 3); }
};

template <class World>
void BM_IdleStep(benchmark::State& state) {
    World idle(static_cast<int>(state.range(0)));
    for (int i = 0; i < kSettle; ++i)
        idle.Step();
    for (auto _ : state)
        idle.Step();
}
BENCHMARK(BM_IdleStep<IdleRaw>)->Name("BM_RawIdleStep")->Arg(200)->Arg(1000)->Arg(10000);
BENCHMARK(BM_IdleStep<IdleLayer>)->Name("BM_LayerIdleStep")->Arg(200)->Arg(1000)->Arg(10000);

// The layer's worlds again, side by side with Box2D stepping the same world: two copies of a
// world take the same steps, one timed over the layer's whole `FixedStep`, the other over
// `b2World::Step` inside it, both by the steady clock (one part per world, so that neither
// carries the other's clock reads; alternate steps of one world would not do, as the walking
// world's steps cost more and less by turns). Which copy steps first alternates. The counters
// are the two means and their ratio (the iteration time is of no interest).
template <class Level>
std::unique_ptr<Level> Make(const benchmark::State& state) {
    if constexpr (std::is_constructible_v<Level, int>)
        return std::make_unique<Level>(static_cast<int>(state.range(0)));
    else
        return std::make_unique<Level>();
}

template <class Level>
double WholeStepMicros(Level& level) {
    using Clock = std::chrono::steady_clock;
    level.Drive();
    const Clock::time_point start = Clock::now();
    level.world.FixedStep(kDt);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

template <class Level>
double Box2DStepMicros(Level& level) {
    level.Drive();
    level.world.FixedStep(kDt);
    return level.world.LastBox2DStepMicros();
}

template <class Level>
void BM_LayerBesideBox2D(benchmark::State& state) {
    const std::unique_ptr<Level> whole = Make<Level>(state), inner = Make<Level>(state);
    inner->world.TimeBox2DSteps(true);
    for (int i = 0; i < Level::kWarm; ++i) {
        whole->Step();
        inner->Step();
    }
    double layer = 0, box2d = 0;
    bool wholeFirst = true;
    for (auto _ : state) {
        if (wholeFirst) {
            layer += WholeStepMicros(*whole);
            box2d += Box2DStepMicros(*inner);
        } else {
            box2d += Box2DStepMicros(*inner);
            layer += WholeStepMicros(*whole);
        }
        wholeFirst = !wholeFirst;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["layer_us"] = layer / steps;
    state.counters["box2d_us"] = box2d / steps;
    state.counters["ratio"] = box2d > 0 ? layer / box2d : 0;
}
BENCHMARK(BM_LayerBesideBox2D<LayerLevel>)->Name("BM_LayerBesideBox2D/Walking");
BENCHMARK(BM_LayerBesideBox2D<BusyLevel>)->Name("BM_LayerBesideBox2D/WalkingOtherObjectMoving");
BENCHMARK(BM_LayerBesideBox2D<IdleLayer>)
    ->Name("BM_LayerBesideBox2D/Idle")
    ->Arg(200)
    ->Arg(1000)
    ->Arg(10000);

// A world built in one go, as a large level's load does: n loose boxes on a grid, apart from
// each other. The timed part is the first step, which takes every body and collider in.
struct Crowd {
    Scene scene;
    PhysicsWorld world{scene};
    explicit Crowd(int n) {
        const int side = 100;
        for (int i = 0; i < n; ++i) {
            GameObject& box = scene.CreateObject("Box");
            box.transform().SetPosition({static_cast<float>(i % side) * 2 * kBlock,
                                         static_cast<float>(i / side) * 2 * kBlock, 0});
            box.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
            box.AddComponent<Rigidbody2D>();
        }
    }
};

void BM_FirstStepAfterCreating(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        crowd->world.FixedStep(kDt);
        state.PauseTiming();
        crowd.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStepAfterCreating)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// For scale: Box2D alone making the same bodies and boxes and taking its first step.
void BM_RawCreateAndFirstStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), side = 100;
    for (auto _ : state) {
        auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        for (int i = 0; i < n; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(static_cast<float>(i % side) * 2, static_cast<float>(i / side) * 2);
            b2Body* body = world->CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.5f - kSkin, 0.5f - kSkin);
            RawLevel::Fixture(*body, box, 0, false);
        }
        world->Step(kDt, 8, 3);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawCreateAndFirstStep)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
