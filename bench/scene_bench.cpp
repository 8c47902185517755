// One frame of a scene of many objects, and the cost of finding a component by class.

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sl;

// The least work an object can do in a frame, one float addition, so a frame's time is mostly the
// engine's own cost of reaching each object. The search below uses the same class as its
// non-matching crowd.
class Spinner : public Behaviour {
    SL_COMPONENT(Spinner, Behaviour)
public:
    void Update() override { angle += 0.5f; }
    float angle = 0;
};

class Wanted : public Behaviour {
    SL_COMPONENT(Wanted, Behaviour)
};

void BM_FrameOfObjectsWithUpdate(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope{engine};
    for (int64_t i = 0; i < state.range(0); ++i)
        engine.GetScene().CreateObject("Spinner").AddComponent<Spinner>();
    // Run outside the timed loop so the cost of starting the objects stays out of the figure.
    engine.RunFrame(1.0 / 60.0); // starts them
    for (auto _ : state)
        engine.RunFrame(1.0 / 60.0);
    // Counts one item per object per frame: 100 frames of 10,000 objects are 1,000,000 items, so
    // rates compare across sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfObjectsWithUpdate)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindFirstOfClass(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope{engine};
    Scene& scene = engine.GetScene();
    // The single match; the argument changes only how many components of another class surround
    // it.
    scene.CreateObject("Target").AddComponent<Wanted>();
    for (int64_t i = 0; i < state.range(0); ++i)
        scene.CreateObject("Other").AddComponent<Spinner>();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.FindFirst<Wanted>());
}
BENCHMARK(BM_FindFirstOfClass)->Arg(10)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
