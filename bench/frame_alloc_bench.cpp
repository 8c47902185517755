// Heap allocations per frame in steady play, on the body and player fixture levels and on every
// level of the game, run as the game runs them headless (physics, audio on the loopback device,
// the input layer, and the restart, pause and rewind controls that the binary adds before its
// first scene). Replaced malloc, calloc, realloc and aligned allocations count every allocation
// of the process, OpenAL Soft's C allocations included (a sanitizer build counts through the
// sanitizer's allocation hook instead). The target is zero: the measured frames come after a
// warm-up (scene load, growth, the motes' pool filling) and sound starts, footsteps included,
// count. With SL_ALLOC_SITES=1 in the environment the program prints the call stacks of the
// allocations it counted instead of timing.

#include "BenchGame.h"
#include "extras/LevelRewind.h"
#include "platform/input/InputScript.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(SL_ASAN)
#define SL_ASAN 1
#endif
#ifdef SL_ASAN
// The sanitizer runtime's hook (declared here: not every toolchain ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};
bool g_sites = false;
std::map<std::string, int>* g_siteCounts = nullptr;
std::mutex g_siteMutex;
thread_local bool t_noting = false; // the recording of a site allocates too

void NoteSite() {
    t_noting = true;
    void* frames[14];
    const int n = backtrace(frames, 14);
    char** names = backtrace_symbols(frames, n);
    std::string key;
    for (int i = 3; i < n && names; ++i)
        key += std::string("  ") + names[i] + "\n";
    std::free(names);
    {
        const std::lock_guard lock(g_siteMutex);
        ++(*g_siteCounts)[key];
    }
    t_noting = false;
}

// Every heap allocation of the process, on any thread and in any library (OpenAL Soft's are
// C allocations, which a replaced operator new would not see).
void Count() {
    if (!g_counting.load(std::memory_order_relaxed) || t_noting) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_sites) NoteSite();
}

} // namespace

#ifdef SL_ASAN
// The sanitizer owns malloc; its hook sees every allocation.
namespace {
void CountHook(const volatile void*, std::size_t) {
    Count();
}
void IgnoreFree(const volatile void*) {} // the runtime takes the hooks in pairs only
const int g_hooked = __sanitizer_install_malloc_and_free_hooks(CountHook, IgnoreFree);
bool CounterReady() {
    return g_hooked != 0;
}
} // namespace
#else
// glibc's allocator stands behind these replacements (operator new goes through malloc).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
namespace {
bool CounterReady() {
    return true;
}
} // namespace
#endif

namespace {

using namespace sl;

/// A headless run of one scene with its scripted input.
struct HeadlessRun {
    bench::HeadlessGame game;
    InputScript script;
    uint64_t frame = 0;

    HeadlessRun(const std::string& projectDir, const std::string& scene, bool sceneIsFile,
                const std::string& input)
        : game(std::make_shared<const Project>(Project::Load(projectDir)), bench::Drawing::Off,
               bench::RunControls::AsTheBinary) {
        // A path, or the script's own text.
        if (!input.empty())
            script =
                input[0] == '/' ? InputScript::Load(input) : InputScript::Parse(input, "inline");
        if (sceneIsFile)
            game.LoadSceneFile(scene);
        else
            game.LoadScene(scene);
    }
    void Frame() { game.Frame(script.TakeFrame(++frame)); }
};

struct Level {
    std::string name;
    std::string projectDir;
    std::string scene;
    bool sceneIsFile;
    std::string input; // a script file, the script's text, or "" for none
    int warmUp;        // frames before counting: the scripted growth and settling
};

// Grows a branch of five blocks on the Branch level and stops short of its goal.
constexpr const char* kBranchGrowth = "20 down ExpandRight\n21 up ExpandRight\n"
                                      "26 down ExpandUp\n27 up ExpandUp\n"
                                      "32 down ExpandUp\n33 up ExpandUp\n"
                                      "38 down ExpandDown\n39 up ExpandDown\n"
                                      "44 down ExpandDown\n45 up ExpandDown\n"
                                      "50 down ExpandLeft\n51 up ExpandLeft\n"
                                      "56 down ExpandUp\n57 up ExpandUp\n";

// The fixture levels, then every level of the game standing idle, and a grown branching body.
const std::vector<Level>& Levels() {
    static const std::vector<Level> levels = [] {
        const std::string fixtures = SL_SOURCE_DIR "/tests/fixtures/";
        const std::string player = fixtures + "player/project";
        std::vector<Level> out = {
            {"body/carry_level idle", SL_SOURCE_DIR, fixtures + "body/carry_level.json", true, "",
             120},
            {"body/carry_level after growing right", SL_SOURCE_DIR,
             fixtures + "body/carry_level.json", true, fixtures + "body/grow_right.input", 240},
            {"body/face_level idle", SL_SOURCE_DIR, fixtures + "body/face_level.json", true, "",
             120},
            {"player/Level idle", player, "Level", false, "", 120},
            {"player/Level walking left, then right", player, "Level", false,
             "1 axis Horizontal -1\n200 axis Horizontal 1\n", 120},
            {"player/Level crouching", player, "Level", false, "1 down Crouch\n", 120},
            {"player/Hazard idle", player, "Hazard", false, "", 120},
        };
        // The ambient motes live 8 s each and are spawned again once died out: after 10 s the
        // pool holds as many as ever live at once.
        constexpr int kMotesPooled = 1800;
        for (const SceneEntry& entry : Project::Load(SL_SOURCE_DIR).scenes)
            out.push_back(
                {entry.name + " idle", SL_SOURCE_DIR, entry.name, false, "", kMotesPooled});
        out.push_back({"Branch after growing a branch", SL_SOURCE_DIR, "Branch", false,
                       kBranchGrowth, kMotesPooled});
        out.push_back({"Walk walking left, then right", SL_SOURCE_DIR, "Walk", false,
                       "1 axis Horizontal -1\n200 axis Horizontal 1\n400 axis Horizontal -1\n"
                       "600 axis Horizontal 1\n800 axis Horizontal -1\n1000 axis Horizontal 1\n",
                       kMotesPooled});
        // Walking to and fro as tools/count-allocs walks (a footstep sound at each turn), and
        // the first seconds of a level, before any mote has died out.
        out.push_back({"Walk walking to and fro, footsteps", SL_SOURCE_DIR, "Walk", false,
                       SL_SOURCE_DIR "/tools/alloc-count/walk.input", 1200});
        out.push_back({"Walk idle from 2 s", SL_SOURCE_DIR, "Walk", false, "", 120});
        return out;
    }();
    return levels;
}

void BM_AllocationsPerFrame(benchmark::State& state) {
    const Level& level = Levels()[static_cast<size_t>(state.range(0))];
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

// A held rewind: after two minutes walking to and fro on the player fixture level, "Rewind" is
// held for ten seconds. Every half second a step back plays the level again (a scene load,
// which allocates); the frames between, which hold the level still on a kept frame, are the
// figure: the target is zero.
void BM_HeldRewindAllocations(benchmark::State& state) {
    constexpr int kWalk = 120 * 60;
    std::ostringstream script;
    for (int f = 1; f < kWalk; f += 120)
        script << f << " axis Horizontal 1\n" << f + 60 << " axis Horizontal -1\n";
    script << kWalk << " down Rewind\n";
    HeadlessRun run(SL_SOURCE_DIR "/tests/fixtures/player/project", "Level", false, script.str());
    while (run.frame < kWalk)
        run.Frame();
    const LevelRewind* rewind = LevelRewind::Current();
    uint64_t stillFrames = 0, allocations = 0, steps = 0;
    for (auto _ : state) {
        const size_t kept = rewind->Frames();
        const uint64_t before = g_allocations;
        g_counting = true;
        run.Frame();
        g_counting = false;
        if (rewind->Frames() != kept) {
            ++steps; // a step back: the level was loaded again
            continue;
        }
        allocations += g_allocations - before;
        ++stillFrames;
    }
    if (steps == 0 || !rewind->Holding()) state.SkipWithError("the rewind was not held");
    state.counters["allocs_per_still_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(stillFrames));
    state.counters["still_frames"] = benchmark::Counter(static_cast<double>(stillFrames));
    state.counters["steps_back"] = benchmark::Counter(static_cast<double>(steps));
}

// Prints where the counted allocations of each level come from, most frequent first.
int PrintSites() {
    g_siteCounts = new std::map<std::string, int>;
    g_sites = true;
    for (const Level& level : Levels()) {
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
        std::printf("== %s: %zu sites over 600 frames\n", level.name.c_str(), sorted.size());
        for (size_t i = 0; i < sorted.size() && i < 8; ++i)
            std::printf("%d allocations at\n%s", sorted[i].first, sorted[i].second.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!CounterReady()) {
        std::fprintf(stderr, "frame_alloc_bench: the sanitizer refused its allocation hook; "
                             "nothing would be counted\n");
        return 1;
    }
    RegisterGameTypes(); // as the game binary does
    if (const char* sites = std::getenv("SL_ALLOC_SITES"); sites && *sites == '1')
        return PrintSites();
    benchmark::RegisterBenchmark("BM_AllocationsPerFrame", BM_AllocationsPerFrame)
        ->DenseRange(0, static_cast<int>(Levels().size()) - 1)
        ->Iterations(600)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_HeldRewindAllocations", BM_HeldRewindAllocations)
        ->Iterations(600)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
