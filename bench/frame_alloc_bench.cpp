// Heap allocations per frame in steady play, counted by a replaced global operator new, on the
// body and player fixture levels run as the game runs them headless (physics, audio on the
// loopback device, the input layer and drawing into the canvas). The target is zero outside
// scene loads, growth and shrinking, spawns and sound starts: the measured frames come after a
// warm-up and hold none of those. With SL_ALLOC_SITES=1 in the environment the program prints
// the call stacks of the allocations it counted instead of timing.

#include "audio/AudioTypes.h"
#include "body/BodyTypes.h"
#include "core/CoreTypes.h"
#include "platform/app/Engine.h"
#include "platform/app/MediaSession.h"
#include "platform/app/ProjectSettings.h"
#include "platform/app/Random.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/data/Project.h"
#include "platform/input/InputScript.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/PlayerTypes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};
bool g_sites = false;
std::map<std::string, int>* g_siteCounts = nullptr;

void NoteSite() {
    g_counting = false; // the recording below allocates
    void* frames[14];
    const int n = backtrace(frames, 14);
    char** names = backtrace_symbols(frames, n);
    std::string key;
    for (int i = 2; i < n && names; ++i)
        key += std::string("  ") + names[i] + "\n";
    std::free(names);
    ++(*g_siteCounts)[key];
    g_counting = true;
}

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_sites) NoteSite();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace sl;

/// A headless run of one scene, put together as the game binary puts it together.
struct HeadlessRun {
    Engine engine;
    std::shared_ptr<const Project> project;
    std::unique_ptr<AudioModule> audio;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<MediaSession> media;
    InputScript script;
    uint64_t frame = 0;

    HeadlessRun(const std::string& projectDir, const std::string& scene, bool sceneIsFile,
                const std::string& input) {
        Random::Seed(1);
        project = std::make_shared<const Project>(Project::Load(projectDir));
        engine.SetProject(project);
        UseProjectAssets(*project);
        std::string note, error;
        audio = std::make_unique<AudioModule>(engine, AudioDevice::Open({true, ""}, &note, &error));
        physics =
            std::make_unique<PhysicsWorld>(engine.GetScene(), PhysicsSettingsFor(project.get()));
        engine.AddModule(*physics);
        media = MediaSession::Start(engine, project.get(), MediaOptions{}, &error);
        if (!media) throw std::runtime_error(error);
        // A path, or the script's own text.
        if (!input.empty())
            script =
                input[0] == '/' ? InputScript::Load(input) : InputScript::Parse(input, "inline");
        const bool loaded =
            sceneIsFile ? engine.LoadSceneFile(scene, &error) : engine.LoadScene(scene, &error);
        if (!loaded) throw std::runtime_error(error);
    }
    void Frame() {
        media->Queue(script.TakeFrame(++frame));
        engine.RunFrame(1.0 / 60.0);
    }
};

struct Level {
    const char* name;
    const char* projectDir;
    const char* scene;
    bool sceneIsFile;
    const char* input; // a script file, the script's text, or "" for none
    int warmUp;        // frames before counting: the scripted growth and settling
};

const Level kLevels[] = {
    {"body/carry_level idle", SL_SOURCE_DIR, SL_SOURCE_DIR "/tests/fixtures/body/carry_level.json",
     true, "", 120},
    {"body/carry_level after growing right", SL_SOURCE_DIR,
     SL_SOURCE_DIR "/tests/fixtures/body/carry_level.json", true,
     SL_SOURCE_DIR "/tests/fixtures/body/grow_right.input", 240},
    {"body/face_level idle", SL_SOURCE_DIR, SL_SOURCE_DIR "/tests/fixtures/body/face_level.json",
     true, "", 120},
    {"player/Level idle", SL_SOURCE_DIR "/tests/fixtures/player/project", "Level", false, "", 120},
    {"player/Level walking left, then right", SL_SOURCE_DIR "/tests/fixtures/player/project",
     "Level", false, "1 axis Horizontal -1\n200 axis Horizontal 1\n", 120},
    {"player/Level crouching", SL_SOURCE_DIR "/tests/fixtures/player/project", "Level", false,
     "1 down Crouch\n", 120},
    {"player/Hazard idle", SL_SOURCE_DIR "/tests/fixtures/player/project", "Hazard", false, "",
     120},
};

void BM_AllocationsPerFrame(benchmark::State& state) {
    const Level& level = kLevels[state.range(0)];
    HeadlessRun run(level.projectDir, level.scene, level.sceneIsFile, level.input);
    for (int i = 0; i < level.warmUp; ++i)
        run.Frame();
    uint64_t frames = 0, allocations = 0, framesWithAny = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations;
        g_counting = true;
        run.Frame();
        g_counting = false;
        const uint64_t n = g_allocations - before;
        allocations += n;
        framesWithAny += n ? 1 : 0;
        ++frames;
    }
    state.SetLabel(level.name);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["frames_with_allocs"] = benchmark::Counter(static_cast<double>(framesWithAny));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames));
}
BENCHMARK(BM_AllocationsPerFrame)
    ->DenseRange(0, static_cast<int>(std::size(kLevels)) - 1)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

void RegisterGame() {
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterBodyTypes();
    RegisterPlayerTypes();
}

// Prints where the counted allocations of each level come from, most frequent first.
int PrintSites() {
    g_siteCounts = new std::map<std::string, int>;
    g_sites = true;
    for (const Level& level : kLevels) {
        g_siteCounts->clear();
        HeadlessRun run(level.projectDir, level.scene, level.sceneIsFile, level.input);
        for (int i = 0; i < level.warmUp; ++i)
            run.Frame();
        for (int i = 0; i < 600; ++i) {
            g_counting = true;
            run.Frame();
            g_counting = false;
        }
        std::vector<std::pair<int, std::string>> sorted;
        for (const auto& [site, count] : *g_siteCounts)
            sorted.push_back({count, site});
        std::sort(sorted.rbegin(), sorted.rend());
        std::printf("== %s: %zu sites over 600 frames\n", level.name, sorted.size());
        for (size_t i = 0; i < sorted.size() && i < 8; ++i)
            std::printf("%d allocations at\n%s", sorted[i].first, sorted[i].second.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    RegisterGame();
    if (const char* sites = std::getenv("SL_ALLOC_SITES"); sites && *sites == '1')
        return PrintSites();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
