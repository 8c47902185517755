// The naive players' test: every naive player plays every level after the first for 30 s,
// headless, through the game binary, several games at once. A level that any of them leaves
// for another scene (won, so the next scene loads) is named with the players who did it, and
// the program exits 1. Scenes without a player (the title, the ending) are not levels.
//
//   test_naive --game BINARY --project DIR [--jobs N] [--level NAME]...
//
// --jobs defaults to the processors this process may run on; --level limits the run to the
// named levels. By hand, in an optimised build without sanitizers (the whole run takes well
// under two minutes on two cores; the ASan builds are about five times slower):
//
//   cmake --preset naive && cmake --build --preset naive -j4 --target stretchling test_naive
//   build/naive/tests/test_naive --game build/naive/stretchling --project .
//
// As a test (label naive): configure with -DSL_NAIVE_LEVELS_TEST=ON (and SL_NAIVE_GAME for
// another build's binary) and run `ctest -L naive`; tools/test does so from the ci build against
// the release binary once its naive_levels_test is ON.

#include "naive/LevelRun.h"
#include "platform/data/Project.h"
#include "platform/input/Bindings.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

using namespace sl;
using namespace sl::naive;

constexpr int kPlayFrames = 30 * 60;
// Players per game process: enough that its start-up is small beside the play.
constexpr size_t kRowLength = 16;

struct Options {
    RunSetup setup;
    unsigned jobs = 0;
    std::vector<std::string> only;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--game")
            o.setup.game = v;
        else if (a == "--project")
            o.setup.project = v;
        else if (a == "--jobs")
            o.jobs = static_cast<unsigned>(std::stoul(v));
        else if (a == "--level")
            o.only.push_back(v);
        else
            throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (argc % 2 == 0) throw std::invalid_argument("an option lacks its value");
    if (o.setup.game.empty() || o.setup.project.empty())
        throw std::invalid_argument("--game and --project are needed");
    if (o.jobs == 0) {
        cpu_set_t cpus;
        o.jobs = sched_getaffinity(0, sizeof cpus, &cpus) == 0
                     ? static_cast<unsigned>(CPU_COUNT(&cpus))
                     : std::max(1u, std::thread::hardware_concurrency());
    }
    o.setup.frames = kPlayFrames;
    return o;
}

Controls ControlsOf(const Project& project) {
    const Bindings b = project.bindingsJson.empty()
                           ? Bindings::Defaults()
                           : Bindings::Parse(project.bindingsJson, "project.json");
    Controls c;
    static const std::vector<std::string> outsidePlay = {"Restart", "Pause", "Rewind", "VolumeUp",
                                                         "VolumeDown"};
    for (const auto& [name, sources] : b.buttons) {
        const bool play =
            std::find(outsidePlay.begin(), outsidePlay.end(), name) == outsidePlay.end();
        (play ? c.playButtons : c.otherButtons).push_back(name);
    }
    for (const auto& [name, axis] : b.axes)
        c.axes.push_back(name);
    return c;
}

// The scenes of the list that place a player, in order.
std::vector<std::string> Levels(const Project& project, const std::string& dir) {
    std::vector<std::string> levels;
    for (const SceneEntry& s : project.scenes) {
        std::ifstream in(dir + "/scenes/" + s.file);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        if (text.find(R"("template":"Player")") != std::string::npos) levels.push_back(s.name);
    }
    return levels;
}

struct Job {
    size_t level, first, last;
};

struct LevelReport {
    std::vector<Finish> finishes;
    std::vector<size_t> quits;
    std::vector<std::string> errors;
};

void Print(const std::string& level, LevelReport& r, const std::vector<NaivePlayer>& players) {
    std::sort(r.finishes.begin(), r.finishes.end(),
              [](const Finish& a, const Finish& b) { return a.player < b.player; });
    std::printf("%-12s %s\n", level.c_str(),
                r.finishes.empty() ? "no naive player finished it"
                                   : ("finished by " + std::to_string(r.finishes.size()) + " of " +
                                      std::to_string(players.size()) + " players:")
                                         .c_str());
    for (const Finish& f : r.finishes)
        std::printf("    %s (to %s, load at play frame %llu)\n", players[f.player].name.c_str(),
                    f.scene.c_str(), static_cast<unsigned long long>(f.frame));
    if (!r.quits.empty())
        std::printf("    (%zu players quit the game from its pause menu before their 30 s)\n",
                    r.quits.size());
    for (const std::string& e : r.errors)
        std::printf("    the game failed: %s\n", e.c_str());
}

int Main(const Options& o) {
    const Project project = Project::Load(o.setup.project);
    std::vector<std::string> levels = Levels(project, o.setup.project);
    if (levels.empty()) {
        std::printf("no levels in %s\n", o.setup.project.c_str());
        return 1;
    }
    levels.erase(levels.begin()); // the first level teaches walking; anyone finishes it
    if (!o.only.empty())
        std::erase_if(levels, [&](const std::string& l) {
            return std::find(o.only.begin(), o.only.end(), l) == o.only.end();
        });
    const std::vector<NaivePlayer> players = NaivePlayers(ControlsOf(project), kPlayFrames);

    std::vector<Job> jobs;
    for (size_t l = 0; l < levels.size(); ++l)
        for (size_t p = 0; p < players.size(); p += kRowLength)
            jobs.push_back({l, p, std::min(players.size(), p + kRowLength)});
    std::vector<LevelReport> reports(levels.size());
    std::mutex lock;
    size_t next = 0;
    auto work = [&] {
        for (;;) {
            Job job{};
            {
                const std::lock_guard hold(lock);
                if (next == jobs.size()) return;
                job = jobs[next++];
            }
            RowResult row = PlayRow(o.setup, levels[job.level], players, job.first, job.last);
            const std::lock_guard hold(lock);
            LevelReport& r = reports[job.level];
            r.finishes.insert(r.finishes.end(), row.finishes.begin(), row.finishes.end());
            r.quits.insert(r.quits.end(), row.quits.begin(), row.quits.end());
            r.errors.insert(r.errors.end(), row.errors.begin(), row.errors.end());
        }
    };
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < std::min<size_t>(o.jobs, jobs.size()); ++i)
        workers.emplace_back(work);
    workers.clear();

    std::printf("%zu naive players, %d s each, against %zu levels\n", players.size(),
                kPlayFrames / 60, levels.size());
    int failed = 0;
    for (size_t l = 0; l < levels.size(); ++l) {
        Print(levels[l], reports[l], players);
        if (!reports[l].finishes.empty() || !reports[l].errors.empty()) ++failed;
    }
    std::printf("%d of %zu levels fail\n", failed, levels.size());
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Main(Parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "test_naive: %s\n", e.what());
        return 2;
    }
}
