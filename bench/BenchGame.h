#pragma once
// The game put together headless for the benchmarks, as the game binary puts it together:
// the project and the game's modules (GameModules: physics, the input layer with the
// project's bindings, audio on the loopback device) and, when asked, drawing of every frame
// into the software canvas (shown nowhere, as a window would show it). The physics module can
// time its fixed steps.

#include "extras/GameTypes.h"
#include "platform/app/Engine.h"
#include "platform/app/GameModules.h"
#include "platform/app/MediaSession.h"
#include "platform/app/ProjectSettings.h"
#include "platform/app/Random.h"
#include "platform/app/Runner.h"
#include "platform/audio/AudioDevice.h"
#include "platform/data/Project.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderModule.h"

#include <chrono>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace sl::bench {

/// The fixed steps' costs in microseconds: the layer's whole step, and `b2World::Step` in it,
/// both by the steady clock.
struct StepTimes {
    std::vector<double> layer, box2d;
};

/// Which part of each fixed step a timed run times. One run times one part only, so that
/// neither figure carries the other's clock reads; a solution plays the same steps each time,
/// so runs of each part can be compared side by side.
enum class StepPart { Layer, Box2D };

/// The physics module in the world's place in the engine, forwarding its steps to it; while
/// timing, each fixed step's cost is kept. Storage is reserved before timing, so a timed step
/// does not allocate.
class TimedPhysics final : public EngineModule {
public:
    explicit TimedPhysics(PhysicsWorld& world) : m_world(world) {}

    /// Keeps the next steps' costs of `part`, with room for `steps` of them.
    void StartTiming(size_t steps, StepPart part) {
        m_timing = true;
        m_part = part;
        m_world.TimeBox2DSteps(part == StepPart::Box2D);
        std::vector<double>& times = part == StepPart::Layer ? m_times.layer : m_times.box2d;
        times.reserve(times.size() + steps);
    }
    const StepTimes& Times() const { return m_times; }

    ModulePhase Phase() const override { return ModulePhase::Physics; }
    void FixedStep(float dt) override {
        if (!m_timing) return m_world.FixedStep(dt);
        if (m_part == StepPart::Box2D) {
            m_world.FixedStep(dt);
            m_times.box2d.push_back(m_world.LastBox2DStepMicros());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        m_world.FixedStep(dt);
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        m_times.layer.push_back(took.count());
    }
    void BeginFrame() override { m_world.BeginFrame(); }
    void Draw() override { m_world.Draw(); }
    void AudioUpkeep() override { m_world.AudioUpkeep(); }
    void BeforeSceneAdopt() override { m_world.BeforeSceneAdopt(); }
    void AfterSceneLoad() override { m_world.AfterSceneLoad(); }
    void Resimulation(bool on) override { m_world.Resimulation(on); }

private:
    PhysicsWorld& m_world;
    bool m_timing = false;
    StepPart m_part = StepPart::Layer;
    StepTimes m_times;
};

/// Takes the drawn canvas and shows it nowhere: a headless run then draws every frame, as a
/// window does.
struct DiscardPresenter final : Presenter {
    bool Present(Canvas&, const std::string*, std::string*) override { return true; }
};

enum class Drawing { Off, EveryFrame };
/// Whether the run adds what the binary adds before its first scene (restart, pause, rewind).
enum class RunControls { Off, AsTheBinary };

/// One headless run of the project, seeded as the game binary seeds it by default.
class HeadlessGame {
    std::shared_ptr<const Project> m_project; // first: the members below read it

public:
    explicit HeadlessGame(std::shared_ptr<const Project> project, Drawing drawing = Drawing::Off,
                          RunControls controls = RunControls::Off)
        : m_project(std::move(project)) {
        Random::Seed(1);
        engine.SetProject(m_project);
        UseProjectAssets(*m_project);
        engine.RemoveModule(world);
        engine.AddModule(physics);
        if (drawing == Drawing::EveryFrame) StartDrawing();
        if (controls == RunControls::AsTheBinary) RunStartHook(engine);
    }

    /// Loads a scene of the project's list, or a scene file; throws when it fails.
    void LoadScene(const std::string& name) { Check(engine.LoadScene(name, &m_error)); }
    void LoadSceneFile(const std::string& path) { Check(engine.LoadSceneFile(path, &m_error)); }

    /// Runs one frame of `seconds` (1/60 s unless told) with the scripted input of that frame.
    void Frame(std::span<const InputEvent> events, double seconds = 1.0 / 60.0) {
        m_modules.input.QueueScript(events);
        engine.RunFrame(seconds);
    }

    Engine engine;
    Engine::Scope scope{engine}; // calls from outside the frames reach this engine

private:
    // Headless, as the binary's headless runs: no devices, audio on the loopback device.
    static std::unique_ptr<AudioDevice> Loopback() {
        std::string note, error;
        return AudioDevice::Open({true, ""}, &note, &error);
    }
    GameModules m_modules{engine, m_project.get(), ProjectBindings(m_project.get()), false,
                          Loopback()};

public:
    PhysicsWorld& world = m_modules.physics;
    TimedPhysics physics{world};

    /// The loopback device the run mixes its sounds on (absent when none opened).
    const AudioDevice* Audio() const { return m_modules.audio.Device(); }

private:
    void StartDrawing() {
        m_canvas = Canvas::CreateSoftware(Canvas::kWidth, Canvas::kHeight, &m_error);
        if (!m_canvas) throw std::runtime_error(m_error);
        m_render = std::make_unique<RenderModule>(engine, *m_canvas, &m_presenter);
        engine.AddModule(*m_render);
    }
    void Check(bool loaded) const {
        if (!loaded) throw std::runtime_error(m_error);
    }

    std::string m_error;
    std::unique_ptr<Canvas> m_canvas;
    DiscardPresenter m_presenter;
    std::unique_ptr<RenderModule> m_render;
};

} // namespace sl::bench
