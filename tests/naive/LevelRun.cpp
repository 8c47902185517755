#include "naive/LevelRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace sl::naive {
namespace {

// Frames that follow a player's play with nothing held, so a win near its end still loads
// the next scene before the level restarts.
constexpr int kSettleFrames = 240;

// A player's turn: a frame that restarts the level, one that lets go of Restart, the play,
// and the settling frames.
uint64_t TurnFrames(const RunSetup& setup) {
    return static_cast<uint64_t>(2 + setup.frames + kSettleFrames);
}

std::string Script(const RunSetup& setup, const std::vector<NaivePlayer>& players, size_t first,
                   size_t last) {
    std::vector<InputEvent> events;
    for (size_t i = first; i < last; ++i) {
        const uint64_t base = 1 + (i - first) * TurnFrames(setup);
        if (i > first) {
            events.push_back({base, InputEvent::Kind::ButtonDown, "Restart", 0, false});
            events.push_back({base + 1, InputEvent::Kind::ButtonUp, "Restart", 0, false});
        }
        for (InputEvent e : players[i].events) {
            e.frame += base + 1;
            events.push_back(std::move(e));
        }
    }
    return InputScript::Format(events);
}

// The value of "key":"..." or "key":N in a trace line.
std::string Field(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return "";
    size_t from = at + tag.size();
    if (from < line.size() && line[from] == '"') {
        ++from;
        return line.substr(from, line.find('"', from) - from);
    }
    return line.substr(from, line.find_first_of(",}", from) - from);
}

bool IsEvent(const std::string& line, const char* event) {
    return line.find(std::string("\"event\":\"") + event + "\"") != std::string::npos;
}

struct Process {
    int exitCode = -1; // -1 when it did not exit by itself
    std::string said;  // its last message line
};

// The last line of a text file, or "" when there is none.
std::string LastLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// Runs the game with `args` and reads its trace line by line until `enough` says so, then
// stops it: the rest of its play would be in another scene. The game's messages go to
// `errors`, not into the trace pipe, where they could split a trace line in two.
template <class Enough>
Process Run(const std::string& game, const std::vector<std::string>& args,
            const std::filesystem::path& errors, Enough enough) {
    Process p;
    int out[2];
    if (pipe(out) != 0) return p;
    std::vector<char*> argv{const_cast<char*>(game.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&files, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        p.said = "cannot start " + game;
        return p;
    }
    FILE* in = fdopen(out[0], "r");
    bool stopped = false;
    char* line = nullptr;
    size_t size = 0;
    for (ssize_t n; !stopped && (n = getline(&line, &size, in)) > 0;) {
        const std::string text(line, static_cast<size_t>(n) - (line[n - 1] == '\n' ? 1 : 0));
        stopped = enough(text);
    }
    free(line);
    if (stopped) kill(pid, SIGKILL);
    fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!stopped && WIFEXITED(status)) p.exitCode = WEXITSTATUS(status);
    p.said = LastLine(errors);
    return p;
}

// A fresh temporary file name with the given ending.
std::filesystem::path TempPath(const char* ending) {
    static std::atomic<int> next{0};
    return std::filesystem::temp_directory_path() /
           ("stretchling-naive-" + std::to_string(getpid()) + "-" + std::to_string(next++) +
            ending);
}

} // namespace

RowResult PlayRow(const RunSetup& setup, const std::string& level,
                  const std::vector<NaivePlayer>& players, size_t first, size_t last) {
    RowResult result;
    const uint64_t turn = TurnFrames(setup);
    while (first < last) {
        const std::filesystem::path script = TempPath(".input"), errors = TempPath(".err");
        std::ofstream(script) << Script(setup, players, first, last);
        // The first player whose turn ended the row early: by leaving the level or quitting.
        std::optional<size_t> ended;
        const auto leaves = [&](const std::string& line) {
            const bool left = IsEvent(line, "scene") && Field(line, "name") != level;
            if (!left && !IsEvent(line, "quit")) return false;
            const uint64_t frame = std::stoull(Field(line, "frame"));
            const size_t at = first + (frame - 1) / turn;
            if (left)
                result.finishes.push_back(
                    {at, Field(line, "name"), frame - (at - first) * turn - 2});
            else
                result.quits.push_back(at);
            ended = at;
            return true;
        };
        const Process p =
            Run(setup.game,
                {"--project", setup.project, "--headless", "--scene", level, "--frames",
                 std::to_string((last - first) * turn), "--input", script.string(), "--trace", "-"},
                errors, leaves);
        std::filesystem::remove(script);
        std::filesystem::remove(errors);
        if (!ended && p.exitCode != 0) {
            result.errors.push_back("exit " + std::to_string(p.exitCode) + " while players " +
                                    std::to_string(first) + ".." + std::to_string(last - 1) +
                                    " played: " + p.said);
            return result;
        }
        first = ended ? *ended + 1 : last;
    }
    return result;
}

} // namespace sl::naive
