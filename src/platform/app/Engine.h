#pragma once
// The engine: owns the live scene, the clock, the sequence scheduler, the random generator and
// the templates, runs the frame loop in its fixed order, loads scenes by name from the
// project's list, and carries the application's quit request and focus.

#include "platform/app/RandomSource.h"
#include "platform/base/EngineModule.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/ModuleHost.h"
#include "platform/time/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class AssetNameCache;
class Project;
class JobPool;
class TemplateStore;

struct EngineSettings {
    ClockSettings clock;
};

/// A scene file read into an inert scene of its own, not yet live.
struct StagedScene {
    std::string name;
    std::unique_ptr<Scene> objects; // null when the file did not load
    std::string error;              // then the one-line reason
    std::string file;               // the path when staged from a file, not from the list
};

/// What a deferred scene load does when the scene cannot load.
enum class OnLoadFailure {
    Stay,      // one error line; the running scene goes on
    FirstScene // one error line; the project's first scene loads instead
};

class Engine final : public ModuleHost {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() override { return m_scene; }
    const Scene& GetScene() const { return m_scene; }
    Clock& GetClock() override { return m_clock; }
    const Clock& GetClock() const { return m_clock; }
    Scheduler& GetScheduler() { return m_scheduler; }
    TemplateStore& Templates() { return *m_templates; }
    /// The generator the Random facade draws from while this engine is at work.
    RandomSource& GetRandom() { return m_random; }
    const RandomSource& GetRandom() const { return m_random; }

    /// The project whose scene list names the scenes; without one only files load.
    void SetProject(std::shared_ptr<const Project> project);
    const Project* GetProject() const { return m_project.get(); }

    /// Adds a module to the frame loop, after the modules of its phase and of the phases
    /// before; one added twice, or whose phase is none of ModulePhase's, is refused with one
    /// error line.
    bool AddModule(EngineModule& module) override;
    void RemoveModule(EngineModule& module) override;

    /// Runs one frame that took `realSeconds`.
    void RunFrame(double realSeconds);

    /// Loads a scene of the project's list; false for a name not in the list or a file that
    /// fails to load, and the running scene stays. The error line goes to `error` when given,
    /// else to the log. Between frames the load happens at once; from inside a frame or a
    /// walk over the scene's handlers the file is read at once and the running scene is
    /// replaced at the end of the frame, so no walk loses the objects it is going over.
    bool LoadScene(const std::string& name, std::string* error = nullptr);
    /// Loads a scene file given on the command line; its templates resolve beside it.
    bool LoadSceneFile(const std::string& path, std::string* error = nullptr);
    /// The two halves of a load. Staging reads the file and builds its objects inertly; it
    /// touches neither the running scene nor the modules, so it may run on another thread
    /// while this one makes no objects and loads no assets. Adopting makes the staged scene
    /// the running one (at the end of the frame when called inside one, like LoadScene), or
    /// reports its error like LoadScene and leaves the running scene.
    StagedScene StageScene(const std::string& name);
    StagedScene StageSceneFile(const std::string& path);
    bool AdoptScene(StagedScene staged, std::string* error = nullptr);
    /// Asks for a scene load at the end of this frame; false for a name not in the list
    /// (with FirstScene the first scene is asked for instead).
    /// An unknown name's line names `asker` when given.
    bool RequestSceneLoad(const std::string& name, OnLoadFailure failure = OnLoadFailure::Stay,
                          std::string_view asker = {});
    /// Reads the running scene again from where it came from: its list entry or its file.
    StagedScene StageActiveScene();
    bool ReloadScene(std::string* error = nullptr) { return AdoptScene(StageActiveScene(), error); }
    /// Asks for the running scene to load again at the end of this frame.
    void RequestSceneReload();
    const std::string& ActiveSceneName() const { return m_activeScene; }

    /// Runs `fn` once the current frame has ended, after its scene load (it may run frames
    /// itself), unless `owner` is removed from the engine before; a later request in the same
    /// frame replaces it.
    void RunAfterFrame(const EngineModule& owner, std::function<void()> fn) {
        m_afterFrame = {&owner, std::move(fn)};
    }
    /// How many threads decode a scene's sheets and sounds before it is read (AssetsAhead.h;
    /// LoadThreads() unless told); 0: none ahead, each file is decoded when the scene asks for
    /// it.
    void SetLoadThreads(unsigned threads);
    /// Off: frames skip the modules' drawing (a run that is never looked at).
    void SetDrawing(bool on) { m_drawing = on; }
    bool Drawing() const { return m_drawing && !m_resimulating; }

    /// While one lives, the engine plays frames again to reach an earlier state: nothing is
    /// drawn, sounds start silent, the trace and the save keep still, and the game's handlers
    /// can ask `Resimulating()` to change nothing outside the level.
    class Resimulation {
    public:
        explicit Resimulation(Engine& engine);
        ~Resimulation();
        Resimulation(const Resimulation&) = delete;
        Resimulation& operator=(const Resimulation&) = delete;

    private:
        Engine& m_engine;
    };
    bool Resimulating() const { return m_resimulating; }

    void Quit() override;
    bool QuitRequested() const { return m_quit; }
    void SetFocus(bool hasFocus) override;
    bool HasFocus() const override { return m_focus; }

    /// Makes this engine the one that the static facades (Time, Input, Scene::Active, the
    /// physics queries, SceneManager...) read on this thread while it lives; the engine before
    /// comes back at its end. The engine enters one in each of its entry points (a frame, a
    /// load, a focus change, its end); an owner enters one around its own calls that reach
    /// the game outside them (a start-up, a test's setup).
    class Scope {
    public:
        explicit Scope(Engine& engine) : m_active(engine.m_scene) {}

    private:
        Scene::ActiveScope m_active;
    };

    /// The engine in the innermost scope on this thread, or nullptr.
    static Engine* Current();

private:
    // Marks a frame or a walk over the scene's handlers, during which no scene is replaced.
    class WalkScope {
    public:
        explicit WalkScope(Engine& engine) : m_engine(engine) { ++m_engine.m_walkDepth; }
        ~WalkScope() { --m_engine.m_walkDepth; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        Engine& m_engine;
    };

    template <class Fn>
    void ForEachRunning(FrameHandler handler, Fn&& fn);
    void RunFrameSteps(double realSeconds);
    void AdoptNow(StagedScene staged);
    void RunPendingLoads();
    StagedScene StageFrom(const std::string& name, const std::string& file,
                          const std::string& rootDir);
    struct PendingLoad {
        std::string name; // empty: the running scene again
        OnLoadFailure failure = OnLoadFailure::Stay;
    };
    void RunPendingLoad(const PendingLoad& load);
    /// Writes the one error line for a scene that cannot load; the scene to load instead, if
    /// any.
    const std::string* ReportLoadFailure(const std::string& error, OnLoadFailure failure);

    Clock m_clock;
    Scheduler m_scheduler{m_clock};
    RandomSource m_random;
    std::unique_ptr<TemplateStore> m_templates;
    std::unique_ptr<JobPool> m_loadPool;          // null: nothing decoded ahead
    std::unique_ptr<AssetNameCache> m_assetNames; // what each scene's loads decode ahead
    Scene m_scene{Scene::Kind::Live};
    std::shared_ptr<const Project> m_project;
    std::vector<EngineModule*> m_modules; // in phase order
    std::string m_activeScene;
    std::string m_activeFile;                  // set when the running scene came from a file
    std::optional<PendingLoad> m_pendingLoad;  // a request, staged when it is run
    std::optional<StagedScene> m_pendingAdopt; // a scene read during a frame
    int m_walkDepth = 0;
    bool m_quit = false;
    bool m_focus = true;
    bool m_drawing = true;
    bool m_resimulating = false;
    bool m_sceneAdopted = false; // the first scene gets no after-load handlers
    struct AfterFrame {
        const EngineModule* owner = nullptr; // compared, never called through
        std::function<void()> fn;
    };
    AfterFrame m_afterFrame;
};

} // namespace sl
