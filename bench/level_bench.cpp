// The shipped levels played headless by their recorded solutions (tests/solutions/NAME.input).
// One iteration is one whole solution run, timed over its frames alone (manual time: building
// the run and loading the level are not in it). Each level is run with logic and physics only
// and again drawing every frame into the software canvas; the counters pool every frame and
// fixed step of the iterations. The first frame (every behaviour's `Start`) and the frame that
// loads the next scene are scene loads: they count in the frames per second and are reported on
// their own, not in the per-frame median and 99th percentile; the level's frames are also given
// without OpenAL Soft's mixing on the loopback (timed inside each frame), which a real sound
// device does on a thread of its own. The runs take turns at timing the physics layer's whole
// fixed step and `b2World::Step` inside it, both by the steady clock (a solution plays the same
// steps every time). Each scene of the project also gets load benchmarks: with its assets
// cached, and with nothing cached (a fresh engine), its sheets and sounds decoded ahead on the
// engine's threads as the game does (`ColdLoad/`) and each when asked for (`ColdLoadSerial/`),
// with the processor time of all threads beside the wall time.
// Targets: under 100 us a frame for logic and physics, at least 10,000 frames a second, a
// scene load under 5 ms.

#include "BenchGame.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/base/JobPool.h"
#include "platform/base/Log.h"
#include "platform/input/InputScript.h"
#include "platform/render/SpriteLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace sl;
using namespace sl::bench;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kMaxFrames = 60 * 180; // three minutes of game time ends a stuck solution

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    const size_t i =
        std::min(values.size() - 1, static_cast<size_t>(static_cast<double>(values.size()) * q));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i), values.end());
    return values[i];
}

double Mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

struct FrameTimes {
    std::vector<double> play;    // the level's own frames
    std::vector<double> mixing;  // OpenAL Soft's mixing on the loopback in each of them
    std::vector<double> first;   // the first frame of each run
    std::vector<double> leaving; // the frame of each run that loads the next scene
    double total = 0;
    size_t count = 0;
};

struct LevelRun {
    std::shared_ptr<const Project> project;
    std::string level, solution;
    Drawing drawing;
};

double MixingMicros(const HeadlessGame& game) {
    const AudioDevice* audio = game.Audio();
    return audio ? audio->LastRenderMicros() : 0;
}

// Plays the solution once, adding each frame's cost to `frames`; false when it did not leave
// the level.
bool PlayOnce(const LevelRun& what, StepPart timed, FrameTimes& frames, StepTimes& steps) {
    HeadlessGame game(what.project, what.drawing);
    InputScript script = InputScript::Load(what.solution);
    game.LoadScene(what.level);
    game.physics.StartTiming(2 * kMaxFrames, timed);
    bool left = false;
    for (uint64_t frame = 1; frame <= kMaxFrames && !left; ++frame) {
        const auto start = Clock::now();
        game.Frame(script.TakeFrame(frame));
        const double micros = Micros(Clock::now() - start);
        left = game.engine.ActiveSceneName() != what.level || game.engine.QuitRequested();
        (frame == 1 ? frames.first : left ? frames.leaving : frames.play).push_back(micros);
        if (frame != 1 && !left) frames.mixing.push_back(MixingMicros(game));
        frames.total += micros;
        ++frames.count;
    }
    const StepTimes& t = game.physics.Times();
    steps.layer.insert(steps.layer.end(), t.layer.begin(), t.layer.end());
    steps.box2d.insert(steps.box2d.end(), t.box2d.begin(), t.box2d.end());
    return left;
}

void Report(benchmark::State& state, const FrameTimes& frames, const StepTimes& steps) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames.count) / iterations;
    state.counters["frame_median_us"] = Quantile(frames.play, 0.5);
    state.counters["frame_p99_us"] = Quantile(frames.play, 0.99);
    // The same frames without OpenAL Soft's mixing, which a real device does on its own thread.
    std::vector<double> unmixed(frames.play.size());
    for (size_t i = 0; i < unmixed.size(); ++i)
        unmixed[i] = frames.play[i] - frames.mixing[i];
    state.counters["unmixed_median_us"] = Quantile(unmixed, 0.5);
    state.counters["unmixed_p99_us"] = Quantile(unmixed, 0.99);
    state.counters["mixing_median_us"] = Quantile(frames.mixing, 0.5);
    const double played = std::accumulate(frames.play.begin(), frames.play.end(), 0.0);
    const double mixed = std::accumulate(frames.mixing.begin(), frames.mixing.end(), 0.0);
    state.counters["mixing_share"] = played > 0 ? mixed / played : 0;
    state.counters["first_frame_us"] = Quantile(frames.first, 0.5);
    state.counters["leaving_frame_us"] = Quantile(frames.leaving, 0.5);
    state.counters["fps"] = static_cast<double>(frames.count) / (frames.total / 1e6);
    state.counters["step_median_us"] = Quantile(steps.layer, 0.5);
    state.counters["step_mean_us"] = Mean(steps.layer);
    state.counters["box2d_median_us"] = Quantile(steps.box2d, 0.5);
    state.counters["box2d_mean_us"] = Mean(steps.box2d);
    const double box2d = Mean(steps.box2d);
    state.counters["step_ratio"] = box2d > 0 ? Mean(steps.layer) / box2d : 0;
}

void BM_PlaySolution(benchmark::State& state, const LevelRun& what) {
    FrameTimes frames;
    StepTimes steps;
    // The runs take turns at timing the layer's whole step and Box2D's step inside it.
    bool layerTurn = true;
    for (auto _ : state) {
        const double before = frames.total;
        const StepPart timed = layerTurn ? StepPart::Layer : StepPart::Box2D;
        layerTurn = !layerTurn;
        if (!PlayOnce(what, timed, frames, steps)) {
            state.SkipWithError("the solution did not leave the level");
            break;
        }
        state.SetIterationTime((frames.total - before) / 1e6);
    }
    if (!state.error_occurred()) Report(state, frames, steps);
}

// One iteration is one `Engine::LoadScene`; a frame after it, not timed, completes the handover.
void BM_LoadScene(benchmark::State& state, const std::shared_ptr<const Project>& project,
                  const std::string& scene) {
    HeadlessGame game(project);
    std::vector<double> loads;
    for (auto _ : state) {
        const auto start = Clock::now();
        game.LoadScene(scene);
        const double micros = Micros(Clock::now() - start);
        state.SetIterationTime(micros / 1e6);
        loads.push_back(micros);
        game.Frame({});
    }
    state.counters["load_median_ms"] = Quantile(loads, 0.5) / 1000;
}

// The same with nothing cached: every sprite sheet and sound the scene uses is read and decoded,
// as at the first load of a level in a session.
// The processor time of the whole process (every thread) in microseconds.
double ProcessCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// `threads`: how many decode the scene's sheets and sounds ahead of its reading (0: none, each
// file decoded when asked for, as before the decoding ahead).
void BM_ColdLoadScene(benchmark::State& state, const std::shared_ptr<const Project>& project,
                      const std::string& scene, unsigned threads) {
    std::vector<double> loads, cpu;
    for (auto _ : state) {
        SpriteLibrary::Clear();
        AudioClipLibrary::Clear();
        HeadlessGame game(project);
        game.engine.SetLoadThreads(threads);
        const double cpuStart = ProcessCpuMicros();
        const auto start = Clock::now();
        game.LoadScene(scene);
        const double micros = Micros(Clock::now() - start);
        cpu.push_back(ProcessCpuMicros() - cpuStart);
        state.SetIterationTime(micros / 1e6);
        loads.push_back(micros);
    }
    state.counters["load_median_ms"] = Quantile(loads, 0.5) / 1000;
    state.counters["load_cpu_median_ms"] = Quantile(cpu, 0.5) / 1000;
}

void RegisterLevel(const std::shared_ptr<const Project>& project, const std::string& scene) {
    benchmark::RegisterBenchmark(("Load/" + scene).c_str(), BM_LoadScene, project, scene)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ColdLoad/" + scene).c_str(), BM_ColdLoadScene, project, scene,
                                 LoadThreads())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ColdLoadSerial/" + scene).c_str(), BM_ColdLoadScene, project,
                                 scene, 0u)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const std::string solution = SL_SOURCE_DIR "/tests/solutions/" + scene + ".input";
    if (!std::filesystem::exists(solution)) return;
    const std::pair<Drawing, const char*> modes[] = {{Drawing::Off, "/logic_physics"},
                                                     {Drawing::EveryFrame, "/with_drawing"}};
    for (const auto& [drawing, mode] : modes)
        benchmark::RegisterBenchmark(("Level/" + scene + mode).c_str(), BM_PlaySolution,
                                     LevelRun{project, scene, solution, drawing})
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

// Information lines (the face writes one at every growth) would bury the figures; warnings and
// errors still show.
void LogWarningsOnly() {
    Log::SetSink([](LogLevel level, std::string_view text) {
        if (level == LogLevel::Info) return;
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()),
                     text.data());
    });
}

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    LogWarningsOnly();
    const auto project = std::make_shared<const Project>(Project::Load(SL_SOURCE_DIR));
    for (const SceneEntry& entry : project->scenes)
        RegisterLevel(project, entry.name);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
