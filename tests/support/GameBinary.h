#pragma once
// Runs the game binary as a user would, for tests that look at it from outside.

#include <string>
#include <vector>

namespace sl::test {

struct GameRun {
    int exitCode = -1; // -1 when the process did not exit normally
    std::string out;   // what it wrote to stdout (and stderr, when the arguments redirect it)
    std::vector<std::string> Lines() const;
};

/// Runs SL_GAME_BINARY with `args`, a shell command-line tail (redirections allowed).
GameRun RunGameBinary(const std::string& args);
std::vector<std::string> SplitLines(const std::string& text);

} // namespace sl::test
