// Rewinding a two-minute level: the level is played again headless from its load through
// 7140 kept frames (two minutes less one second) to land one second before the end, and the
// same after half an hour. The target is under 100 ms a rewind. And the memory the rewind keeps per
// frame over a half-hour stay, standing idle and busy (walking to and fro with jumps, on a steady
// clock's jittery frame times as a window gives them): the target is at most 16 bytes a frame.
// And what a second engine parked as a checkpoint would hold.

#include "BenchGame.h"
#include "audio/SystemAudio.h"
#include "body/HUD.h"
#include "core/SystemTime.h"
#include "extras/LevelControls.h"
#include "extras/LevelRewind.h"
#include "platform/app/AssetNameCache.h"
#include "platform/render/SpriteLibrary.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <string>

namespace {

using namespace sl;

constexpr int kTwoMinutes = 120 * 60;
constexpr int kHalfHour = 30 * 60 * 60;

// The game's types are known before the project's scenes are read.
std::shared_ptr<const Project> FixtureProject() {
    RegisterGameTypes(); // as the game binary does
    return std::make_shared<const Project>(
        Project::Load(SL_SOURCE_DIR "/tests/fixtures/player/project"));
}

enum class Play { Idle, Busy };

// The game's own project, its levels, sheets and sounds.
std::shared_ptr<const Project> GameProject() {
    RegisterGameTypes();
    return std::make_shared<const Project>(Project::Load(SL_SOURCE_DIR));
}

struct PlayedLevel {
    bench::HeadlessGame game;

    PlayedLevel(const std::string& scene, int frames, Play play, bool jitter,
                std::shared_ptr<const Project> project = FixtureProject())
        : game(std::move(project)) {
        game.engine.SetDrawing(false);
        game.LoadScene(scene);
        LevelControls::Create(game.engine);
        uint64_t r = 1;
        for (int frame = 1; frame <= frames; ++frame) {
            std::vector<InputEvent> events;
            if (play == Play::Busy) {
                // Walking to and fro, with a jump now and then.
                if (frame % 60 == 1)
                    events.push_back({0, InputEvent::Kind::Axis, "Horizontal",
                                      (frame / 60) % 2 == 0 ? 1.0f : -1.0f, false});
                if (frame % 150 == 1)
                    events.push_back({0, InputEvent::Kind::ButtonDown, "Jump", 0, false});
                if (frame % 150 == 5)
                    events.push_back({0, InputEvent::Kind::ButtonUp, "Jump", 0, false});
            }
            double seconds = 1.0 / 60.0;
            if (jitter) {
                // Whole nanoseconds within a millisecond of a 60th, as the steady clock gives.
                r = r * 6364136223846793005ULL + 1442695040888963407ULL;
                const auto nanos =
                    16'666'667 + static_cast<int64_t>((r >> 33) % 2'000'000) - 1'000'000;
                seconds = static_cast<double>(nanos) / 1e9;
            }
            game.Frame(events, seconds);
        }
    }
    ~PlayedLevel() {}
};

void BM_RewindTwoMinuteLevel(benchmark::State& state) {
    PlayedLevel level("Level", kTwoMinutes, Play::Busy, false);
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

// A step back (a second) after half an hour of busy play: the level is played again from its
// load through 107,940 frames. The target is under 100 ms at any time of a half-hour stay.
void BM_RewindStepAfterHalfAnHour(benchmark::State& state) {
    PlayedLevel level("Level", kHalfHour, Play::Busy, true);
    LevelRewind& rewind = *LevelRewind::Current();
    if (rewind.Frames() != static_cast<size_t>(kHalfHour)) {
        state.SkipWithError("the level did not last half an hour");
        return;
    }
    const size_t target = rewind.Record().StepBack(rewind.Frames(), LevelRewind::kStepBack);
    for (auto _ : state) {
        rewind.RewindTo(target);
        benchmark::DoNotOptimize(rewind.Frames());
    }
    state.counters["frames"] = static_cast<double>(target);
}
BENCHMARK(BM_RewindStepAfterHalfAnHour)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same on a level of the game with its music, ambience and particle effects: a step back
// after ten minutes of standing on Branch (35,940 frames played again).
void BM_RewindStepAfterTenMinutesOnBranch(benchmark::State& state) {
    constexpr int kTenMinutes = 10 * 60 * 60;
    PlayedLevel level("Branch", kTenMinutes, Play::Idle, true, GameProject());
    LevelRewind* rewind = LevelRewind::Current();
    if (!rewind || rewind->Frames() != static_cast<size_t>(kTenMinutes)) {
        state.SkipWithError("Branch did not last ten minutes");
        return;
    }
    const size_t target = rewind->Record().StepBack(rewind->Frames(), LevelRewind::kStepBack);
    for (auto _ : state) {
        rewind->RewindTo(target);
        benchmark::DoNotOptimize(rewind->Frames());
    }
    state.counters["frames"] = static_cast<double>(target);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(target) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RewindStepAfterTenMinutesOnBranch)->Iterations(5)->Unit(benchmark::kMillisecond);

// Plays half an hour (the time is the play's, not the figure); the counters are the figure.
void BM_RewindMemoryOverHalfAnHour(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        PlayedLevel level("Level", kHalfHour, busy ? Play::Busy : Play::Idle, busy);
        const LevelRewind& rewind = *LevelRewind::Current();
        bytes = rewind.Record().Bytes();
        frames = rewind.Frames();
    }
    if (frames != static_cast<size_t>(kHalfHour)) {
        state.SkipWithError("the level did not last half an hour");
        return;
    }
    state.SetLabel(busy ? "busy, jittery frame times" : "idle");
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_RewindMemoryOverHalfAnHour)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// What a parked engine would cost as a checkpoint: the heap that a second engine of the same
// project (its assets loaded already) holds with the fixture level loaded and played for a
// second, its loopback audio device included.
void BM_ParkedEngineMemory(benchmark::State& state) {
    const auto project = FixtureProject();
    bench::HeadlessGame first(project);
    first.LoadScene("Level");
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        bench::HeadlessGame parked(project);
        parked.LoadScene("Level");
        for (int frame = 0; frame < 60; ++frame)
            parked.Frame({});
        bytes = mallinfo2().uordblks - before;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ParkedEngineMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a reload of a shipped level spends finding the names it decodes ahead: the scene file and
// every file it leads to read and scanned (arg 0), or the names kept from the last load, each
// of those files' status looked at on disk (arg 1).
void BM_ReloadAssetNames(benchmark::State& state) {
    RegisterGameTypes();
    const Project project = Project::Load(SL_SOURCE_DIR);
    const SceneEntry* entry = project.FindScene("Branch");
    if (!entry) {
        state.SkipWithError("no Branch in the project's list");
        return;
    }
    const std::string file = project.ScenePath(*entry);
    AssetNameCache cache;
    size_t names = 0;
    for (auto _ : state) {
        const AssetNames found =
            state.range(0) == 0 ? ScanAssetNames(file, project.ScenesDir(), SpriteLibrary::Root())
                                : cache.Names(file, project.ScenesDir(), SpriteLibrary::Root());
        names = found.sheets.size() + found.sounds.size();
        benchmark::DoNotOptimize(names);
    }
    state.SetLabel(state.range(0) == 0 ? "scanned" : "kept");
    state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_ReloadAssetNames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
