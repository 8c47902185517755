/*
 * Runs the game frame by frame, stepping modules, behaviours and scheduled work in a fixed order
 * over one scene. A scene change has two stages: staging builds the new objects in an inert scene
 * of their own, and adopting destroys the running scene's non-persistent objects and takes the
 * staged ones in. A staging that fails therefore leaves the running scene as it was. Changes asked
 * for during a frame wait in m_pendingLoad or m_pendingAdopt until RunFrame has finished its
 * steps.
 */
#include "platform/app/Engine.h"

#include "platform/app/AssetNameCache.h"
#include "platform/app/AssetsAhead.h"
#include "platform/app/Trace.h"
#include "platform/base/JobPool.h"
#include "platform/base/Log.h"
#include "platform/data/ContainedPath.h"
#include "platform/data/Project.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateStore.h"
#include "platform/save/Progress.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace sl {

Engine::Engine(EngineSettings settings)
    : m_clock(settings.clock), m_templates(std::make_unique<TemplateStore>()),
      m_loadPool(std::make_unique<JobPool>(LoadThreads())),
      m_assetNames(std::make_unique<AssetNameCache>()) {
    Services& services = m_scene.GetServices();
    // This entry is what Current() finds when it asks the active scene's services for an Engine.
    services.Set(this);
    services.Set(&m_clock);
    services.Set(&m_scheduler);
    m_scene.SetEndHook([this](std::span<const ObjectId> ids) { m_scheduler.StopAllOwnedBy(ids); });
}

Engine::~Engine() {
    const Scope scope(*this);
    // Cleared here, while all members still exist: ending objects can reach the end hook, which
    // uses m_scheduler.
    m_scene.Clear();
}

Engine* Engine::Current() {
    const Scene* scene = Scene::Active();
    return scene ? scene->GetServices().Get<Engine>() : nullptr;
}

void Engine::SetProject(std::shared_ptr<const Project> project) {
    m_project = std::move(project);
    // A null project leaves the clock's fixed step as it was.
    if (m_project) m_clock.SetFixedDeltaTime(m_project->fixedStep);
}

bool Engine::AddModule(EngineModule& module) {
    const ModulePhase phase = module.Phase();
    if (phase >= ModulePhase::Count) {
        Log::Error("engine: a module with no phase of the frame (" +
                   std::to_string(static_cast<int>(phase)) + ") is not added");
        return false;
    }
    // Plain iterator algorithms: the browser build's standard library has no std::ranges ones.
    if (std::find(m_modules.begin(), m_modules.end(), &module) != m_modules.end()) {
        Log::Error(std::string("engine: a ") + ToString(phase) +
                   " module added a second time is not added again");
        return false;
    }
    // Finds the first module of a later phase, which keeps the list sorted by phase and modules of
    // one phase in the order they were added: with phases 0, 1, 1, 3 a new 1 goes to index 3.
    const auto after =
        std::upper_bound(m_modules.begin(), m_modules.end(), phase,
                         [](ModulePhase p, const EngineModule* m) { return p < m->Phase(); });
    m_modules.insert(after, &module);
    return true;
}

void Engine::RemoveModule(EngineModule& module) {
    std::erase(m_modules, &module);
    // A callback the module left for the end of the frame goes with it, so RunFrame does not call
    // into a removed module.
    if (m_afterFrame.owner == &module) m_afterFrame = {};
}

template <class Fn>
void Engine::ForEachRunning(FrameHandler handler, Fn&& fn) {
    const auto& items = m_scene.Runners(handler);
    // Behaviours added during the walk wait for their Start, next frame.
    const size_t count = items.size();
    // Walks by index because an addition may move the list's storage, which would invalidate
    // iterators. The fixed count relies on the list not getting shorter meanwhile.
    for (size_t i = 0; i < count; ++i) {
        auto* b = static_cast<Behaviour*>(items[i]);
        if (b->HasStarted() && b->IsActiveAndEnabled()) fn(*b);
    }
}

void Engine::RunFrame(double realSeconds) {
    const Scope scope(*this);
    {
        const WalkScope frame(*this);
        RunFrameSteps(realSeconds);
    }
    RunPendingLoads();
    // The slot is emptied before the call, so a callback that sets a new one keeps it for the next
    // frame.
    if (m_afterFrame.fn) std::exchange(m_afterFrame, {}).fn();
}

void Engine::RunFrameSteps(double realSeconds) {
    m_clock.BeginFrame(realSeconds);
    for (EngineModule* m : m_modules)
        m->BeginFrame();
    m_scene.RunPendingStarts();
    // Runs as often as the clock grants a step, which may be not at all in a frame. Behaviours go
    // before the modules' step, so the modules work on what FixedUpdate has just set, and the work
    // resumed afterwards sees the results of both.
    while (m_clock.TakeFixedStep()) {
        m_clock.SetInFixedStep(true);
        ForEachRunning(FrameHandler::FixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
        for (EngineModule* m : m_modules)
            m->FixedStep(m_clock.FixedDeltaTime());
        m_scheduler.ResumeFixedStep();
        m_clock.SetInFixedStep(false);
    }
    ForEachRunning(FrameHandler::Update, [](Behaviour& b) { b.Update(); });
    m_scheduler.ResumeAfterUpdate();
    ForEachRunning(FrameHandler::LateUpdate, [](Behaviour& b) { b.LateUpdate(); });
    // Only the drawing is left out when Drawing() is false; audio upkeep and the end-of-frame work
    // run regardless.
    if (Drawing())
        for (EngineModule* m : m_modules)
            m->Draw();
    for (EngineModule* m : m_modules)
        m->AudioUpkeep();
    // Comes before the flush, so objects this work marks for destruction go in this frame and not
    // in the next.
    m_scheduler.ResumeEndOfFrame();
    m_scene.FlushDestroyed();
}

void Engine::RunPendingLoads() {
    // Each slot is emptied before its request is carried out, so that a new request made meanwhile
    // is kept for the next frame.
    if (m_pendingAdopt)
        AdoptNow(std::move(*std::exchange(m_pendingAdopt, std::nullopt)));
    else if (m_pendingLoad)
        RunPendingLoad(*std::exchange(m_pendingLoad, std::nullopt));
}

bool Engine::RequestSceneLoad(const std::string& name, OnLoadFailure failure,
                              std::string_view asker) {
    const Scope scope(*this);
    if (!m_project || !m_project->FindScene(name)) {
        std::string line = "Unknown scene: " + name;
        if (!asker.empty())
            line += " (asked for by " + std::string(asker) + " in scene " + m_activeScene + ")";
        // The result is false even when the first scene is set to load instead, because the scene
        // asked for will not come.
        if (const std::string* instead = ReportLoadFailure(line, failure))
            m_pendingLoad = PendingLoad{*instead};
        return false;
    }
    m_pendingLoad = PendingLoad{name, failure};
    // The latest request wins. RunPendingLoads takes a staged scene first, so one left here would
    // be adopted ahead of the newer request.
    m_pendingAdopt.reset();
    return true;
}

void Engine::RequestSceneReload() {
    // An empty name stands for the active scene; RunPendingLoad tells the two apart by it.
    m_pendingLoad = PendingLoad{};
    m_pendingAdopt.reset();
}

void Engine::RunPendingLoad(const PendingLoad& load) {
    std::string error;
    if (AdoptScene(load.name.empty() ? StageActiveScene() : StageScene(load.name), &error)) return;
    // LoadScene has no fallback of its own, so a first scene that fails as well is not tried over
    // and over.
    if (const std::string* instead = ReportLoadFailure(error, load.failure)) LoadScene(*instead);
}

const std::string* Engine::ReportLoadFailure(const std::string& error, OnLoadFailure failure) {
    // The first scene is looked up too, so that the log does not promise a scene the project
    // lacks. The pointer returned leads into the project and is valid only as long as that is.
    const bool fallBack = failure == OnLoadFailure::FirstScene && m_project &&
                          m_project->FindScene(m_project->firstScene);
    Log::Error(fallBack ? error + "; loading " + m_project->firstScene + " instead" : error);
    return fallBack ? &m_project->firstScene : nullptr;
}

namespace {
// The line goes to the caller or to the log, not to both; the constant false lets callers return
// the call directly.
bool Report(std::string* error, const std::string& line) {
    if (error)
        *error = line;
    else
        Log::Error(line);
    return false;
}
} // namespace

bool Engine::LoadScene(const std::string& name, std::string* error) {
    return AdoptScene(StageScene(name), error);
}

bool Engine::LoadSceneFile(const std::string& path, std::string* error) {
    return AdoptScene(StageSceneFile(path), error);
}

void Engine::SetLoadThreads(unsigned threads) {
    // With 0 there is no pool, and StageFrom skips decoding ahead.
    m_loadPool = threads > 0 ? std::make_unique<JobPool>(threads) : nullptr;
}

StagedScene Engine::StageScene(const std::string& name) {
    const SceneEntry* entry = m_project ? m_project->FindScene(name) : nullptr;
    if (!entry) return {name, nullptr, "Unknown scene: " + name, {}};
    const std::string file = m_project->ScenePath(*entry);
    if (!StaysInside(m_project->ScenesDir(), file))
        return {name, nullptr, file + ": leads outside scenes/ through a symbolic link", {}};
    return StageFrom(name, file, m_project->ScenesDir());
}

StagedScene Engine::StageSceneFile(const std::string& path) {
    // A file of the project's own scene list keeps its name and finds its templates where
    // that list's scenes do; any other file is a scene of its own folder.
    const SceneEntry* listed = m_project ? m_project->FindSceneFile(path) : nullptr;
    // An unlisted "maps/cave.json" becomes the scene "cave" with "maps" as its root folder.
    const std::filesystem::path p(path);
    StagedScene staged = listed ? StageFrom(listed->name, path, m_project->ScenesDir())
                                : StageFrom(p.stem().string(), path, p.parent_path().string());
    // Only scenes staged by path carry a file. Once adopted it becomes m_activeFile, by which
    // StageActiveScene chooses between the file and the project's list for a reload.
    staged.file = path;
    return staged;
}

StagedScene Engine::StageActiveScene() {
    return m_activeFile.empty() ? StageScene(m_activeScene) : StageSceneFile(m_activeFile);
}

StagedScene Engine::StageFrom(const std::string& name, const std::string& file,
                              const std::string& rootDir) {
    const Scope scope(*this); // on the thread that stages, which may be another one
    auto staging = std::make_unique<Scene>(Scene::Kind::Inert);
    if (m_loadPool) DecodeAssetsAhead(file, rootDir, *m_loadPool, m_assetNames.get());
    try {
        // The sl:: is needed, as the member function LoadScene hides the free one. Only a
        // LoadError becomes the staged scene's error; other exceptions pass through to the caller.
        sl::LoadScene(SceneSource{file, rootDir}, m_project.get(), *m_templates, *staging);
    } catch (const LoadError& e) {
        return {name, nullptr, e.what(), {}};
    }
    return {name, std::move(staging), {}, {}};
}

bool Engine::AdoptScene(StagedScene staged, std::string* error) {
    const Scope scope(*this);
    if (!staged.objects) return Report(error, staged.error);
    // Objects must not be replaced while a walk is going over them, so the staged scene waits.
    // True then means accepted, not yet adopted.
    if (m_walkDepth > 0) {
        m_pendingAdopt = std::move(staged);
        m_pendingLoad.reset();
    } else {
        AdoptNow(std::move(staged));
    }
    return true;
}

void Engine::AdoptNow(StagedScene staged) {
    // Adopting counts as a walk itself, so a load started by one of the handlers below is put off
    // and does not replace the scene halfway.
    const WalkScope walk(*this);
    m_scene.DestroyNonPersistentNow();
    // Changes between destroying and adopting: objects that end above still find the old scene's
    // name, and whatever runs from here on finds the new one.
    m_activeScene = staged.name;
    m_activeFile = staged.file;
    m_clock.OnSceneLoaded();
    Trace::Event("scene", [&](TraceRecord& r) { r.Set("name", staged.name); });
    for (EngineModule* m : m_modules)
        m->BeforeSceneAdopt();
    m_scene.Adopt(*staged.objects);
    // The after-load handlers are for every later load; the first scene's objects start the
    // game in their creation handlers instead.
    if (std::exchange(m_sceneAdopted, true))
        m_scene.ForEach<Behaviour>([](Behaviour& b) {
            if (b.Enabled()) b.OnSceneLoaded();
        });
    for (EngineModule* m : m_modules)
        m->AfterSceneLoad();
}

// Lasts as long as the object does, so the engine must outlive it. The destructor undoes the steps
// in reverse: modules hear of the end while progress is still held and the flag still set.
Engine::Resimulation::Resimulation(Engine& engine) : m_engine(engine) {
    const Scope scope(m_engine);
    m_engine.m_resimulating = true;
    Progress::SetHeld(true);
    for (EngineModule* m : m_engine.m_modules)
        m->Resimulation(true);
}

Engine::Resimulation::~Resimulation() {
    const Scope scope(m_engine);
    for (EngineModule* m : m_engine.m_modules)
        m->Resimulation(false);
    Progress::SetHeld(false);
    m_engine.m_resimulating = false;
}

void Engine::Quit() {
    const Scope scope(*this);
    // Repeated calls leave a single trace event. Quitting only raises the flag, so a frame under
    // way runs to its end.
    if (!m_quit) Trace::Event("quit");
    m_quit = true;
}

void Engine::SetFocus(bool hasFocus) {
    if (hasFocus == m_focus) return;
    // Set before the handlers run, so that the new state already holds when OnFocus is called; a
    // call that changes nothing has returned above.
    m_focus = hasFocus;
    const Scope scope(*this);
    const WalkScope walk(*this);
    // The application's focus is no frame handler: behaviours switched off (by the pause the
    // focus loss itself starts, say) hear it too, so they know it when they run again.
    m_scene.ForEach<Behaviour>([&](Behaviour& b) {
        if (b.gameObject().ActiveInHierarchy() && !b.IsDestroyPending()) b.OnFocus(hasFocus);
    });
}

} // namespace sl
