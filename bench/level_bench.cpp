// The shipped levels played headless by their recorded solutions (tests/solutions/NAME.input):
// the cost of one frame, median and 99th percentile, with logic and physics only and again
// with drawing into the canvas; frames per second over the whole run; and the load time of
// every scene of the project. Not Google Benchmark's loop: a solution is a fixed run, so each
// is played `--runs` times and its frames pooled.
//   level_bench [--runs N]
// Targets: under 100 us a frame for logic and physics, at least 10,000 frames a second, a
// scene load under 5 ms.

#include "audio/AudioTypes.h"
#include "body/BodyTypes.h"
#include "core/CoreTypes.h"
#include "platform/app/Engine.h"
#include "platform/app/ProjectSettings.h"
#include "platform/app/Random.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/data/Project.h"
#include "platform/input/Bindings.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SpriteLibrary.h"
#include "player/PlayerTypes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sl;
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Takes the drawn canvas and shows it nowhere: a headless run then draws every frame, as a
// window does.
struct DiscardPresenter final : Presenter {
    bool Present(Canvas&, const std::string*, std::string*) override { return true; }
};

// The physics module, timed: each fixed step's cost (the world's sync, the Box2D step, the
// write-back and the trigger handlers) is added to `stepMicros`.
struct TimedPhysics final : EngineModule {
    PhysicsWorld& world;
    std::vector<double>* stepMicros = nullptr;
    explicit TimedPhysics(PhysicsWorld& w) : world(w) {}
    void FixedStep(float dt) override {
        const auto start = Clock::now();
        world.FixedStep(dt);
        if (stepMicros) stepMicros->push_back(Micros(Clock::now() - start));
    }
    void BeginFrame() override { world.BeginFrame(); }
    void Draw() override { world.Draw(); }
    void AudioUpkeep() override { world.AudioUpkeep(); }
    void BeforeSceneAdopt() override { world.BeforeSceneAdopt(); }
    void AfterSceneLoad() override { world.AfterSceneLoad(); }
};

/// A headless run of the project, with or without drawing every frame into the canvas.
struct Run {
    Engine engine;
    std::shared_ptr<const Project> project;
    std::unique_ptr<AudioModule> audio;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<TimedPhysics> timedPhysics;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<Canvas> canvas;
    DiscardPresenter presenter;
    std::unique_ptr<RenderModule> render;

    Run(std::shared_ptr<const Project> p, bool draw) : project(std::move(p)) {
        Random::Seed(1);
        engine.SetProject(project);
        AudioClipLibrary::SetAssetRoot(project->Dir() + "/assets");
        std::string note, error;
        audio = std::make_unique<AudioModule>(engine, AudioDevice::Open({true, ""}, &note, &error));
        physics =
            std::make_unique<PhysicsWorld>(engine.GetScene(), PhysicsSettingsFor(project.get()));
        timedPhysics = std::make_unique<TimedPhysics>(*physics);
        engine.AddModule(*timedPhysics);
        SpriteLibrary::SetRoot(project->Dir() + "/assets");
        SpriteLibrary::SetDefaultPixelsPerUnit(project->pixelsPerUnit);
        Bindings bindings = project->bindingsJson.empty()
                                ? Bindings::Defaults()
                                : Bindings::Parse(project->bindingsJson, "project.json");
        input = std::make_unique<InputSystem>(engine, std::move(bindings), false);
        engine.AddModule(*input);
        if (draw) {
            canvas = Canvas::CreateSoftware(Canvas::kWidth, Canvas::kHeight, &error);
            if (!canvas) throw std::runtime_error(error);
            render = std::make_unique<RenderModule>(engine, *canvas, &presenter);
            engine.AddModule(*render);
        }
    }
    void Queue(const std::vector<InputEvent>& events) { input->QueueScript(events); }
};

struct Figures {
    double median = 0, p99 = 0, fps = 0, stepMedian = 0;
    size_t frames = 0;
};

Figures Summarise(std::vector<double>& frameMicros, double totalMicros) {
    Figures f;
    if (frameMicros.empty()) return f;
    std::sort(frameMicros.begin(), frameMicros.end());
    f.frames = frameMicros.size();
    f.median = frameMicros[f.frames / 2];
    f.p99 = frameMicros[std::min(f.frames - 1, f.frames * 99 / 100)];
    f.fps = static_cast<double>(f.frames) / (totalMicros / 1e6);
    return f;
}

// Plays the level's solution until the level is left (or 3 minutes of game time), `runs` times.
Figures PlayLevel(const std::shared_ptr<const Project>& project, const std::string& level,
                  const std::string& solution, bool draw, int runs) {
    std::vector<double> frames, steps;
    double total = 0;
    for (int r = 0; r < runs; ++r) {
        Run run(project, draw);
        run.timedPhysics->stepMicros = &steps;
        InputScript script = InputScript::Load(solution);
        std::string error;
        if (!run.engine.LoadScene(level, &error)) throw std::runtime_error(error);
        for (uint64_t frame = 1; frame <= 60 * 180; ++frame) {
            const auto start = Clock::now();
            run.Queue(script.TakeFrame(frame));
            run.engine.RunFrame(1.0 / 60.0);
            const double us = Micros(Clock::now() - start);
            frames.push_back(us);
            total += us;
            if (run.engine.ActiveSceneName() != level || run.engine.QuitRequested()) break;
        }
    }
    Figures f = Summarise(frames, total);
    if (!steps.empty()) {
        std::sort(steps.begin(), steps.end());
        f.stepMedian = steps[steps.size() / 2];
    }
    return f;
}

double MedianLoadMicros(const std::shared_ptr<const Project>& project, const std::string& scene,
                        int runs) {
    Run run(project, false);
    std::vector<double> loads;
    for (int r = 0; r < runs; ++r) {
        std::string error;
        const auto start = Clock::now();
        if (!run.engine.LoadScene(scene, &error)) throw std::runtime_error(error);
        loads.push_back(Micros(Clock::now() - start));
        run.engine.RunFrame(1.0 / 60.0); // the load completes its handover in a frame
    }
    std::sort(loads.begin(), loads.end());
    return loads[loads.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterBodyTypes();
    RegisterPlayerTypes();
    const auto project = std::make_shared<const Project>(Project::Load(SL_SOURCE_DIR));
    std::printf("| Level | frames | logic+physics median / p99 (us) | fps | with drawing median "
                "/ p99 (us) | fps | physics step median (us) | load (ms) "
                "|\n|---|---|---|---|---|---|---|---|\n");
    for (const SceneEntry& entry : project->scenes) {
        const std::string solution = SL_SOURCE_DIR "/tests/solutions/" + entry.name + ".input";
        const double loadMs = MedianLoadMicros(project, entry.name, runs) / 1000.0;
        if (!std::filesystem::exists(solution)) {
            std::printf("| %s | (no solution) | | | | | | %.2f |\n", entry.name.c_str(), loadMs);
            continue;
        }
        const Figures logic = PlayLevel(project, entry.name, solution, false, runs);
        const Figures drawn = PlayLevel(project, entry.name, solution, true, runs);
        std::printf("| %s | %zu | %.1f / %.1f | %.0f | %.1f / %.1f | %.0f | %.1f | %.2f |\n",
                    entry.name.c_str(), logic.frames / static_cast<size_t>(runs), logic.median,
                    logic.p99, logic.fps, drawn.median, drawn.p99, drawn.fps, logic.stepMedian,
                    loadMs);
        std::fflush(stdout);
    }
    return 0;
}
