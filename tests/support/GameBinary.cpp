/*
 * Runs the game through a shell pipe, gathers its output until the pipe ends, and turns the wait
 * status into an exit code.
 */
#include "support/GameBinary.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace sl::test {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    // A line counts once its newline is found, so "a\nb" gives only "a".
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

std::vector<std::string> GameRun::Lines() const {
    return SplitLines(out);
}

GameRun RunGameBinary(const std::string& args) {
    GameRun run;
    FILE* pipe = popen((std::string(SL_GAME_BINARY) + " " + args).c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe))
        run.out.append(buf.data(), n);
    // pclose waits for the shell to end, so the status exists only from here on.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace sl::test
