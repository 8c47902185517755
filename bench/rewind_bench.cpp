// Rewinding a two-minute level: the level is played again headless from its load through
// 7140 kept frames (two minutes less one second) to land one second before the end. The
// target is under 100 ms a rewind.

#include "BenchGame.h"
#include "audio/SystemAudio.h"
#include "body/HUD.h"
#include "core/SystemTime.h"
#include "extras/LevelControls.h"
#include "extras/LevelRewind.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace sl;

constexpr int kTwoMinutes = 120 * 60;

// The game's types are known before the project's scenes are read.
std::shared_ptr<const Project> FixtureProject() {
    RegisterGameTypes(); // as the game binary does
    return std::make_shared<const Project>(
        Project::Load(SL_SOURCE_DIR "/tests/fixtures/player/project"));
}

struct PlayedLevel {
    bench::HeadlessGame game{FixtureProject()};

    explicit PlayedLevel(const std::string& scene) {
        game.engine.SetDrawing(false);
        game.LoadScene(scene);
        LevelControls::Create(game.engine);
        // Two minutes of walking to and fro, with a jump now and then.
        for (int frame = 1; frame <= kTwoMinutes; ++frame) {
            std::vector<InputEvent> events;
            if (frame % 60 == 1)
                events.push_back({0, InputEvent::Kind::Axis, "Horizontal",
                                  (frame / 60) % 2 == 0 ? 1.0f : -1.0f, false});
            if (frame % 150 == 1)
                events.push_back({0, InputEvent::Kind::ButtonDown, "Jump", 0, false});
            if (frame % 150 == 5)
                events.push_back({0, InputEvent::Kind::ButtonUp, "Jump", 0, false});
            game.Frame(events);
        }
    }
    ~PlayedLevel() {
        HUD::ResetClassState();
        SystemAudio::ResetClassState();
        SystemTime::ResetClassState();
    }
};

void BM_RewindTwoMinuteLevel(benchmark::State& state) {
    PlayedLevel level("Level");
    LevelRewind& rewind = *LevelRewind::Current();
    if (rewind.Frames() != static_cast<size_t>(kTwoMinutes)) {
        state.SkipWithError("the level did not last two minutes");
        return;
    }
    const size_t target = rewind.Frames() - 60;
    for (auto _ : state) {
        rewind.RewindTo(target);
        benchmark::DoNotOptimize(rewind.Frames());
    }
    state.counters["frames"] = static_cast<double>(target);
}
BENCHMARK(BM_RewindTwoMinuteLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
