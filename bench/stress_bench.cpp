// How a frame's cost grows with the scene: 1,000, 10,000 and 50,000 ambient objects (nine in
// ten moved by `SinMotion`, one in ten a looping `ParticleSystem`), loaded from a scene file,
// beside a body of 64 blocks under real physics. The cost per object should stay flat. Then
// the memory cost alone of looking at every behaviour once, at the same sizes.

#include "BenchBody.h"
#include "audio/AudioTypes.h"
#include "body/BodyBlockManager.h"
#include "body/BodyTypes.h"
#include "core/CoreTypes.h"
#include "extras/GameTypes.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "player/PlayerTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace sl;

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

struct StressScene : sl::bench::BodyScene {
    explicit StressScene(int ambient) {
        RegisterGameTypes();
        const std::string file = WriteAmbientScene(ambient);
        std::string error;
        if (!engine.LoadSceneFile(file, &error)) throw std::runtime_error(error);
        std::filesystem::remove(file);
        GameObject& ground = scene.CreateObject("Ground");
        ground.SetLayer(8);
        ground.transform().SetPosition({0, -48, 0});
        ground.AddComponent<BoxCollider2D>().SetSize({4000, 32});
        AddPlayer(64);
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

// What a walk over every behaviour costs when it calls nothing: each one's running state read
// once, in creation order (as the frame loop walks) or shuffled (where the prefetcher cannot
// help). It grows with the scene once the objects no longer fit the caches; the frame loop's
// walks therefore pass over the behaviours that define the handler they run, not all of them.
void BM_LookAtEveryBehaviour(benchmark::State& state) {
    StressScene s(static_cast<int>(state.range(0)));
    std::vector<Component*> order = s.scene.Registry(Behaviour::StaticType());
    if (state.range(1) != 0) std::shuffle(order.begin(), order.end(), std::mt19937(1));
    for (auto _ : state) {
        int running = 0;
        for (const Component* c : order) {
            const auto* b = static_cast<const Behaviour*>(c);
            running += b->HasStarted() && b->IsActiveAndEnabled() ? 1 : 0;
        }
        benchmark::DoNotOptimize(running);
    }
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(order.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LookAtEveryBehaviour)
    ->ArgNames({"ambient", "shuffled"})
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
