// How a frame's cost grows with the scene: 1,000, 10,000 and 50,000 ambient objects (nine in
// ten moved by `SinMotion`, one in ten a looping `ParticleSystem`), loaded from a scene file,
// beside a body of 64 blocks under real physics. The cost per object should stay flat.

#include "BenchBody.h"
#include "audio/AudioTypes.h"
#include "body/BodyBlockManager.h"
#include "body/BodyTypes.h"
#include "core/CoreTypes.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerTypes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace sl;

using sl::bench::MakeBlock;

// A scene file of `count` ambient objects spread over a wide field.
std::string WriteAmbientScene(int count) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("sl_stress_" + std::to_string(getpid()) + "_" + std::to_string(count) + ".json"))
            .string();
    std::ofstream out(path);
    out << "{\"objects\": [\n";
    for (int i = 0; i < count; ++i) {
        const int x = (i % 500) * 8, y = 400 + (i / 500) * 8;
        out << (i ? ",\n" : "") << "{\"name\": \"A" << i << "\", \"position\": [" << x << ", " << y
            << "], \"components\": [";
        if (i % 10 == 9)
            out << "{\"type\": \"ParticleSystem\", \"emissionRate\": 5, \"maxParticles\": 8, "
                   "\"startLifetime\": [1, 1], \"looping\": true, \"seed\": "
                << i << "}";
        else
            out << "{\"type\": \"SinMotion\", \"m_positionMag\": [4, 2], \"m_positionDelta\": "
                   "[1, 1.5], \"m_rotationMag\": 5, \"m_rotationDelta\": 0.5}";
        out << "]}";
    }
    out << "\n]}\n";
    return path;
}

struct StressScene {
    Engine engine;
    Scene& scene = engine.GetScene();
    PhysicsWorld world{scene};
    Scene templates{Scene::Kind::Inert};
    BodyBlockManager* body = nullptr;

    explicit StressScene(int ambient) {
        RegisterCoreTypes();
        RegisterAudioTypes();
        RegisterBodyTypes();
        RegisterPlayerTypes();
        engine.AddModule(world);
        const std::string file = WriteAmbientScene(ambient);
        std::string error;
        if (!engine.LoadSceneFile(file, &error)) throw std::runtime_error(error);
        std::filesystem::remove(file);
        GameObject& ground = scene.CreateObject("Ground");
        ground.SetLayer(8);
        ground.transform().SetPosition({0, -48, 0});
        ground.AddComponent<BoxCollider2D>().SetSize({4000, 32});
        GameObject& player = scene.CreateObject("Player");
        player.SetLayer(9);
        player.AddComponent<Rigidbody2D>();
        body = &scene.CreateObject("Body", &player).AddComponent<BodyBlockManager>();
        body->m_rootBlock = &MakeBlock(scene, &player);
        body->m_blockTemplate = &MakeBlock(templates, nullptr);
        body->m_maxBlocks = 64;
        engine.RunFrame(1.0 / 60.0);
        sl::bench::GrowSnake(*body, 64);
        for (int i = 0; i < 120; ++i) // the body settles, the particles reach their steady count
            engine.RunFrame(1.0 / 60.0);
    }
};

void BM_FrameWithAmbientObjects(benchmark::State& state) {
    const int ambient = static_cast<int>(state.range(0));
    StressScene s(ambient);
    if (s.body->GetCurrentBlocks() != 64) state.SkipWithError("the body did not grow to 64");
    for (auto _ : state)
        s.engine.RunFrame(1.0 / 60.0);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(ambient) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["blocks"] = s.body->GetCurrentBlocks();
}
BENCHMARK(BM_FrameWithAmbientObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
