// The body's per-frame control handling and appearance refresh on a long body: a held
// button that grows the 64th block and a contraction that takes it back, and a held button
// refused at the maximum. The target is under 20 microseconds a frame.

#include "BenchBody.h"
#include "body/BodyBlockManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sl;
using D = eBlockDirection;

/// A body of `blocks` blocks laid out as a snake eight blocks wide, in open space.
struct LongBody : sl::bench::BodyScene {
    explicit LongBody(int blocks, int maxBlocks) {
        AddPlayer(maxBlocks).SetGravityScale(0);
        engine.RunFrame(1.0 / 60.0);
        sl::bench::GrowSnake(*body, blocks);
        engine.RunFrame(1.0 / 60.0);
    }
};

void BM_GrowAndContractTheLastBlock(benchmark::State& state) {
    LongBody b(63, 64);
    b.body->m_multilimb = true; // Contract removes the selected head
    for (auto _ : state) {
        b.body->Expand(D::Up);
        b.body->Contract(b.body->GetSelectedBlock());
        b.scene.FlushDestroyed();
    }
    if (b.body->GetCurrentBlocks() != 63) state.SkipWithError("the body did not keep its size");
    state.SetLabel("one growth and one removal per iteration");
}
BENCHMARK(BM_GrowAndContractTheLastBlock)->Unit(benchmark::kMicrosecond);

void BM_HeldButtonAtTheMaximum(benchmark::State& state) {
    LongBody b(64, 64);
    ControlFrame held;
    held.expandHeld[2] = true; // "ExpandUp"
    for (auto _ : state) {
        b.body->HandleControls(held);
        b.body->UpdateSprites();
    }
    if (b.body->GetCurrentBlocks() != 64) state.SkipWithError("the body did not keep its size");
}
BENCHMARK(BM_HeldButtonAtTheMaximum)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
