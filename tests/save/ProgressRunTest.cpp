// The save file seen from outside, through the game binary and the project's own levels:
// finishing a level records it before the next scene loads and keeps the better time; the
// title's Jump opens the level select once a level is finished, with the cursor on the first
// unfinished one and the later ones locked; --no-save reads and writes nothing; a corrupt file
// is moved aside with one line and the game starts; a kill at any moment of a save leaves a
// whole file.

#include "data/TempTree.h"
#include "platform/base/Log.h"
#include "platform/data/Project.h"
#include "platform/save/SaveFile.h"
#include "support/GameBinary.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testing::HasSubstr;

namespace {

std::vector<std::string> Levels() {
    std::vector<std::string> names;
    const sl::Project project = sl::Project::Load(SL_SOURCE_DIR);
    for (const sl::SceneEntry& e : project.scenes)
        if (e.file.starts_with("levels/")) names.push_back(e.name);
    return names;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgressRun : public testing::Test {
protected:
    // The game with its stderr kept apart; returns stdout (the trace).
    std::string Game(const std::string& args) {
        const sl::test::GameRun run = sl::test::RunGameBinary(
            "--project " SL_SOURCE_DIR " --headless " + args + " --trace - 2>" + Err());
        exitCode = run.exitCode;
        return run.out;
    }
    std::string Err() const { return tree.Path("stderr.txt"); }
    std::string SaveDir() const { return "--save-dir " + tree.Path("save"); }
    std::string Script(const std::string& text) {
        const std::string path = tree.Path("script" + std::to_string(++scripts) + ".input");
        tree.Write("script" + std::to_string(scripts) + ".input", text);
        return path;
    }
    void Finished(const std::vector<std::pair<std::string, double>>& records) {
        sl::SaveData d;
        for (const auto& [name, seconds] : records)
            d.levels[name] = {seconds, 1};
        ASSERT_TRUE(sl::SaveFile(tree.Path("save")).Store(d));
    }
    sl::SaveData Saved() const { return sl::SaveFile(tree.Path("save")).Load(); }
    static std::string SceneLine(const std::string& name) {
        return R"("event":"scene","name":")" + name + "\"";
    }

    sl::test::TempTree tree;
    int exitCode = -1;
    int scripts = 0;
    const std::vector<std::string> levels = Levels();
};

// The frame on which a trace shows `scene` loading, or 0.
uint64_t LoadFrame(const std::string& trace, const std::string& scene) {
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.find(R"("event":"scene","name":")" + scene + "\"") != std::string::npos)
            return std::stoull(line.substr(line.find(':') + 1));
    return 0;
}

TEST_F(ProgressRun, FinishingALevelRecordsItBeforeTheNextLoadsAndKeepsTheBetterTime) {
    ASSERT_GE(levels.size(), 2u);
    const std::string solution = " --scene " + levels[0] +
                                 " --input " SL_SOURCE_DIR "/tests/solutions/" + levels[0] +
                                 ".input";
    const uint64_t load = LoadFrame(Game("--no-save --frames 3000" + solution), levels[1]);
    ASSERT_GT(load, 0u) << "the solution reaches the next level";

    Game(SaveDir() + " --frames " + std::to_string(load - 1) + solution);
    ASSERT_EQ(exitCode, 0) << Slurp(Err());
    const sl::SaveData first = Saved();
    ASSERT_EQ(first.levels.count(levels[0]), 1u) << "recorded before the next scene loads";
    const double seconds = first.levels.at(levels[0]).bestSeconds;
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, static_cast<double>(load) / 60);
    EXPECT_GE(first.levels.at(levels[0]).fewestBlocks, 1);

    for (const double before : {seconds / 2, seconds * 2}) {
        Finished({{levels[0], before}});
        Game(SaveDir() + " --frames " + std::to_string(load) + solution);
        EXPECT_DOUBLE_EQ(Saved().levels.at(levels[0]).bestSeconds, std::min(before, seconds));
    }
}

TEST_F(ProgressRun, TheTitleOpensTheLevelSelectOnTheFirstUnfinishedLevel) {
    ASSERT_GE(levels.size(), 3u);
    // The title allows the start after 2.8 s; the first Jump opens the select, if any.
    const auto jumpThen = [](const std::string& between) {
        return "200 down Jump\n201 up Jump\n" + between + "230 down Jump\n231 up Jump\n";
    };
    struct Case {
        std::vector<std::pair<std::string, double>> finished;
        std::string between; // presses between the two Jumps
        std::string expected;
    };
    std::vector<std::pair<std::string, double>> all;
    for (const std::string& level : levels)
        all.emplace_back(level, 5);
    const std::vector<Case> cases = {
        {all, "", levels[0]}, // every level finished: the cursor starts on the first
        {{}, "", levels[0]},  // nothing finished: Jump starts the first level as before
        {{{levels[0], 6}}, "", levels[1]},
        {{{levels[0], 6}}, "210 down ExpandDown\n211 up ExpandDown\n", levels[1]}, // locked
        {{{levels[0], 6}}, "210 down ExpandUp\n211 up ExpandUp\n", levels[0]},
        {{{levels[0], 6}, {levels[1], 9}}, "", levels[2]},
        {{{levels[1], 9}}, "210 down ExpandDown\n211 up ExpandDown\n", levels[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between + " with " + std::to_string(c.finished.size()) + " finished");
        std::filesystem::remove_all(tree.Path("save"));
        if (!c.finished.empty()) Finished(c.finished);
        const std::string trace =
            Game(SaveDir() + " --frames 240 --input " + Script(jumpThen(c.between)));
        EXPECT_EQ(exitCode, 0) << Slurp(Err());
        EXPECT_THAT(trace, HasSubstr(SceneLine(c.expected)));
        EXPECT_EQ(LoadFrame(trace, c.expected), c.finished.empty() ? 200u : 230u);
    }
}

TEST_F(ProgressRun, NoSaveNeitherReadsNorWrites) {
    Finished({{levels[0], 6}});
    const std::string before = Slurp(tree.Path("save/save.json"));
    const std::string trace =
        Game("--no-save --frames 240 --input " SL_SOURCE_DIR "/tests/solutions/Title.input");
    EXPECT_EQ(LoadFrame(trace, levels[0]), 200u) << "no level select";
    EXPECT_EQ(Slurp(tree.Path("save/save.json")), before);
    // Nor does a headless run told no folder, though it finishes a level.
    setenv("XDG_DATA_HOME", tree.Path("xdg").c_str(), 1);
    Game("--frames 3000 --scene " + levels[0] + " --input " SL_SOURCE_DIR "/tests/solutions/" +
         levels[0] + ".input");
    EXPECT_FALSE(std::filesystem::exists(tree.Path("xdg")));
}

TEST_F(ProgressRun, ACorruptFileIsMovedAsideWithOneLineAndTheGameStarts) {
    tree.Write("save/save.json", R"({"version": 1, "levels": {"Walk": )");
    const std::string trace = Game(SaveDir() + " --frames 5");
    EXPECT_EQ(exitCode, 0);
    EXPECT_THAT(trace, HasSubstr(SceneLine("Title")));
    const std::string err = Slurp(Err());
    EXPECT_THAT(err, HasSubstr(tree.Path("save/save.json") + ": not valid JSON; moved aside to"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(std::filesystem::exists(tree.Path("save/save.json.bad")));
}

// A run that saves on every other frame (each volume press is saved) is killed at random
// moments; the file left must always read back whole.
TEST_F(ProgressRun, AKillDuringSavesLeavesTheOldFileOrTheNew) {
    std::string presses;
    for (int f = 2; f < 20000; f += 4)
        presses += std::to_string(f) + " down VolumeDown\n" + std::to_string(f + 1) +
                   " up VolumeDown\n" + std::to_string(f + 2) + " down VolumeUp\n" +
                   std::to_string(f + 3) + " up VolumeUp\n";
    const std::string script = Script(presses);
    const std::string folder = tree.Path("save");
    std::mt19937 rng(7);
    const std::string file = folder + "/save.json";
    for (int round = 0; round < 20; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(SL_GAME_BINARY, SL_GAME_BINARY, "--project", SL_SOURCE_DIR, "--headless",
                  "--scene", levels[0].c_str(), "--save-dir", folder.c_str(), "--input",
                  script.c_str(), "--frames", "20000", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The kill lands at a random moment once this run saves (from its first frames on). A
        // run that writes no save within the bound fails: the file checked below would be an
        // earlier round's.
        const auto saved = [&] {
            std::error_code ec;
            const auto t = std::filesystem::last_write_time(file, ec);
            return ec ? std::filesystem::file_time_type::min() : t;
        };
        const auto before = saved();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        bool ended = false;
        while (saved() == before && !ended && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ended = waitpid(pid, &status, WNOHANG) == pid;
        }
        const bool savedThisRound = saved() != before;
        if (savedThisRound && !ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 300));
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(savedThisRound) << "round " << round << ": no save written to " << file
                                    << (ended ? " before the run ended" : " within 30 s");
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the run ended before the kill";

        std::vector<std::string> warnings;
        sl::Log::SetSink([&](sl::LogLevel, std::string_view t) { warnings.emplace_back(t); });
        ASSERT_TRUE(std::filesystem::exists(file)) << "round " << round;
        const sl::SaveData d = sl::SaveFile(folder).Load();
        sl::Log::SetSink({});
        EXPECT_TRUE(warnings.empty()) << "round " << round << ": " << warnings.front();
        EXPECT_FALSE(std::filesystem::exists(folder + "/save.json.bad"));
        // A run starts at the volume the last one saved and steps it by tenths.
        const float tenths = d.settings.soundVolume.value_or(1) * 10;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-3f) << tenths;
    }
}

} // namespace
