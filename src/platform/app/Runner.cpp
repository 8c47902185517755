#include "platform/app/Runner.h"

#include "platform/app/BrowserLoop.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DataFolder.h"
#include "platform/app/Engine.h"
#include "platform/app/GameModules.h"
#include "platform/app/LevelCheck.h"
#include "platform/app/MediaSession.h"
#include "platform/app/Platform.h"
#include "platform/app/ProjectSettings.h"
#include "platform/app/StopSignals.h"
#include "platform/app/Trace.h"
#include "platform/audio/AudioDevice.h"
#include "platform/base/Log.h"
#include "platform/data/Project.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/save/SaveStore.h"

#include <cstdio>
#include <future>
#include <optional>
#include <stdexcept>

namespace sl {
namespace {

constexpr int kBadStart = 2;
void (*g_startHook)(Engine&) = nullptr;

int Fail(const std::string& line) {
    std::fprintf(stderr, "stretchling: %s\n", line.c_str());
    return kBadStart;
}

// The trace hears the log and the messages delivered in this run's engine's scene.
void ConnectTrace(Scene& scene) {
    Log::SetObserver([](LogLevel level, std::string_view text) {
        Trace::Event("log",
                     [&](TraceRecord& r) { r.Set("level", ToString(level)).Set("text", text); });
    });
    scene.SetMessageObserver([](const GameObject& to, std::string_view name, const MsgArg& arg) {
        Trace::Event("message", [&](TraceRecord& r) {
            r.Set("name", name).Set("object", to.Name());
            if (!std::holds_alternative<std::monostate>(arg)) r.Set("arg", DescribeArg(arg));
        });
    });
}

// Writes the final state and takes away what ConnectTrace and the play added, and only that.
void DisconnectTrace(Scene& scene, Trace::StateWriterToken& sceneWriter) {
    Trace::WriteState();
    sceneWriter.Reset();
    Log::SetObserver({});
    scene.SetMessageObserver({});
    Trace::Close();
}

// `--scene NAME` names a scene of the project's list; the line gives the list.
std::string UnknownSceneLine(const std::string& name, const Project& project) {
    std::string names;
    for (const SceneEntry& e : project.scenes)
        names += (names.empty() ? "" : ", ") + e.name;
    return "--scene " + name + ": " + project.Dir() + "/project.json lists no such scene (" +
           names + ")";
}

void ApplyInput(Engine& engine, InputSystem& input, std::span<const InputEvent> events) {
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::Focus) engine.SetFocus(e.on);
    // Buttons, axes and keys reach the game through the input layer.
    input.QueueScript(events);
}

// Where the save file lives. Headless runs are the tests' and the replays': they keep nothing
// unless told where, so they repeat exactly and never touch the user's folder.
std::optional<std::string> SaveFolder(const CommandLine& cl) {
    if (cl.noSave) return std::nullopt;
    if (!cl.saveDir.empty()) return cl.saveDir;
    if (cl.headless) return std::nullopt;
    std::string folder = Platform::PreferencePath();
    if (folder.empty()) {
        Log::Warning("save: the system names no folder for the save file; nothing is kept");
        return std::nullopt;
    }
    return folder;
}

void UseSavedSettings(const PlayerSettings& saved, const CommandLine& cl, MediaOptions& options) {
    if (cl.windowWidth == 0 && saved.windowWidth > 0 && saved.windowHeight > 0) {
        options.windowWidth = saved.windowWidth;
        options.windowHeight = saved.windowHeight;
    }
    options.fullscreen = saved.fullscreen;
    options.wholeSteps = saved.scaling == Scaling::Whole;
    options.touchMode = ToTouchMode(saved.touchButtons);
    options.remapped = saved.controls;
}

// Headless runs and machines without a sound card render to the loopback device. It opens on
// the main thread before any other thread of ours starts: opening may fork a sound server, and
// a fork while other threads run can leave the child stuck on a lock one of them held.
std::unique_ptr<AudioDevice> OpenAudio(const CommandLine& cl) {
    std::string note, error;
    auto device = AudioDevice::Open({cl.headless, cl.audioDevice}, &note, &error);
    if (!note.empty()) Log::Warning(note);
    if (!device) Log::Error("Audio: " + error + "; sounds are off");
    return device;
}

// The first scene: a file named on the command line, or a scene of the project's list. In a
// window it is read on a thread of its own while the window opens; the main thread lends it
// the object table meanwhile (it opens the window, its renderer and the input system, and
// makes, reads or destroys no object) and takes the table back once the scene is taken.
// Headless, with no window to wait for, and in a browser, which has no threads, it is read in
// place when it is taken. The thread's future waits for it in its destructor, before the
// engine goes.
class FirstScene {
public:
    FirstScene(Engine& engine, const CommandLine& cl) : m_engine(engine), m_cl(cl) {
        if (cl.headless || kInBrowser) return;
        m_loan.emplace();
        m_staged = std::async(std::launch::async, [this] {
            const ObjectTableClaim claim;
            return Stage();
        });
    }
    ~FirstScene() { Wait(); }
    FirstScene(const FirstScene&) = delete;
    FirstScene& operator=(const FirstScene&) = delete;

    void Wait() {
        if (m_staged.valid()) m_staged.wait();
        m_loan.reset();
    }
    StagedScene Take() {
        if (!m_staged.valid()) return Stage();
        StagedScene staged = m_staged.get();
        m_loan.reset();
        return staged;
    }

private:
    StagedScene Stage() {
        if (!m_cl.sceneFile.empty()) return m_engine.StageSceneFile(m_cl.sceneFile);
        const std::string& name =
            m_cl.scene.empty() ? m_engine.GetProject()->firstScene : m_cl.scene;
        return m_engine.StageScene(name);
    }

    Engine& m_engine;
    const CommandLine& m_cl;
    std::optional<ObjectTableLoan> m_loan;
    std::future<StagedScene> m_staged;
};

// A play from the first scene to its end, windowed or headless. Its parts live together: in a
// browser the frames run after the start-up has returned, so the session lives on the heap.
class PlaySession {
public:
    PlaySession(const CommandLine& cl, std::shared_ptr<const Project> project, InputScript script)
        : m_cl(cl), m_project(std::move(project)), m_script(std::move(script)) {}

    // Opens the sound, the window or canvas and the input, and adopts the first scene; false
    // with a one-line `error`, the trace closed.
    bool Start(std::string* error) {
        const Engine::Scope scope(m_engine);
        m_engine.GetRandom().Seed(m_cl.seed);
        m_engine.SetProject(m_project);
        ConnectTrace(m_engine.GetScene());
        if (std::optional<std::string> folder = SaveFolder(m_cl))
            m_save.emplace(m_engine, std::move(*folder));
        std::unique_ptr<AudioDevice> audioDevice = OpenAudio(m_cl);
        if (m_project) UseProjectAssets(*m_project);
        MediaOptions mediaOptions;
        mediaOptions.headless = m_cl.headless;
        mediaOptions.record = m_cl.record;
        mediaOptions.windowWidth = m_cl.windowWidth;
        mediaOptions.windowHeight = m_cl.windowHeight;
        mediaOptions.bindingsFile = m_cl.bindings;
        mediaOptions.script = &m_script;
        mediaOptions.scriptFile = m_cl.input;
        for (const auto& [frame, file] : m_cl.screenshots)
            mediaOptions.screenshots.push_back({frame, file});
        if (m_save) {
            UseSavedSettings(m_save->Data().settings, m_cl, mediaOptions);
            mediaOptions.remappedFrom = m_save->Path() + ": settings: bindings";
        }
        if (m_project)
            mediaOptions.controllerMappings = InputSystem::MappingsFileIn(m_project->Dir());
        std::optional<RunBindings> bindings =
            MediaSession::ReadBindings(m_project.get(), mediaOptions, error);
        if (!bindings) {
            DisconnectTrace(m_engine.GetScene(), m_sceneWriter);
            return false;
        }
        m_modules =
            std::make_unique<GameModules>(m_engine, m_project.get(), std::move(bindings->bindings),
                                          !m_cl.headless, std::move(audioDevice));
        m_modules->input.SetDefaultBindings(std::move(bindings->defaults));
        FirstScene firstScene(m_engine, m_cl);
        m_media = MediaSession::Start(m_engine, m_modules->input, mediaOptions, error);
        if (!m_media) {
            firstScene.Wait(); // it may still write log lines to the trace
            DisconnectTrace(m_engine.GetScene(), m_sceneWriter);
            return false;
        }
        // Taken before anything else makes objects: the object table is lent to the staging thread.
        StagedScene staged = firstScene.Take();
        m_sceneWriter = Trace::AddStateWriter(
            [this](TraceRecord& r) { r.Set("scene", m_engine.ActiveSceneName()); });

        RunStartHook(m_engine);
        if (!m_engine.AdoptScene(std::move(staged), error)) {
            DisconnectTrace(m_engine.GetScene(), m_sceneWriter);
            return false;
        }
        return true;
    }

    // One frame; false once the play is over (the frame count reached, or a quit).
    bool Frame() {
        if (m_cl.frames && m_frame > *m_cl.frames) return false;
        const Engine::Scope scope(m_engine);
        ApplyInput(m_engine, m_modules->input, m_script.TakeFrame(m_frame));
        m_engine.RunFrame(m_media->FrameSeconds(m_cl.frameTime));
        if (StopSignalled()) m_engine.Quit();
        ++m_frame;
        return !m_engine.QuitRequested();
    }

    // Writes the final state and the recording; the exit code.
    int End() {
        const Engine::Scope scope(m_engine);
        DisconnectTrace(m_engine.GetScene(), m_sceneWriter);
        std::string error;
        if (m_media->Finish(&error)) return 0;
        return error.empty() ? kBadStart : Fail(error);
    }

private:
    const CommandLine m_cl;
    std::shared_ptr<const Project> m_project;
    InputScript m_script;
    Engine m_engine;
    std::optional<SaveStore> m_save;
    std::unique_ptr<GameModules> m_modules;
    std::unique_ptr<MediaSession> m_media;
    Trace::StateWriterToken m_sceneWriter;
    uint64_t m_frame = 1;
};

int Run(const CommandLine& cl) {
    Log::SetDebugBuild(cl.debugBuild);

    std::shared_ptr<const Project> project;
    try {
        project = std::make_shared<const Project>(Project::Load(FindDataFolder(cl.project)));
    } catch (const LoadError& e) {
        if (cl.sceneFile.empty() || cl.check) return Fail(e.what());
    }
    if (!cl.scene.empty() && project && !project->FindScene(cl.scene))
        return Fail(UnknownSceneLine(cl.scene, *project));
    if (cl.check) {
        // The project's bindings are refused here as play would refuse them.
        try {
            ProjectBindings(project.get());
        } catch (const LoadError& e) {
            return Fail(e.what());
        }
        // No window, no sound card, no trace: the scenes are loaded and checked, not played.
        Engine engine;
        const Engine::Scope scope(engine);
        engine.SetProject(project);
        UseProjectAssets(*project);
        PhysicsWorld physics(engine.GetScene(), PhysicsSettingsFor(project.get()));
        engine.AddModule(physics);
        return RunLevelCheck(engine, *project);
    }
    InputScript script;
    try {
        if (!cl.input.empty()) script = InputScript::Load(cl.input);
    } catch (const LoadError& e) {
        return Fail(e.what());
    }
    CatchStopSignals();
    std::string error;
    if (!cl.trace.empty() && !Trace::Open(cl.trace, &error)) return Fail(error);

    auto session = std::make_shared<PlaySession>(cl, std::move(project), std::move(script));
    if (!session->Start(&error)) return Fail(error);
    // In a browser the frames come after this returns, and the code stays 0.
    auto code = std::make_shared<int>(0);
    RunFrames([session] { return session->Frame(); }, [session, code] { *code = session->End(); });
    return *code;
}

} // namespace

void SetRunStartHook(void (*hook)(Engine&)) {
    g_startHook = hook;
}

void RunStartHook(Engine& engine) {
    if (g_startHook) g_startHook(engine);
}

int RunFromCommandLine(int argc, char** argv) {
    CommandLine cl;
    try {
        cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        return Fail(std::string(e.what()) + " (see --help)");
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("stretchling %s\ndata: %s\n", SL_VERSION, FindDataFolder(cl.project).c_str());
        return 0;
    }
    // Every fault the game foresees is reported where it happens; anything else still ends
    // the run with one line rather than an abort.
    try {
        return Run(cl);
    } catch (const std::exception& e) {
        return Fail(std::string("unexpected error: ") + e.what());
    }
}

} // namespace sl
