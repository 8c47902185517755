#pragma once
// Plays naive players against one level through the game binary, headless: one process plays
// a row of players, each after a restart of the level, and the trace tells who left it.

#include "naive/NaivePlayer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sl::naive {

struct RunSetup {
    std::string game;    // the game binary
    std::string project; // the folder of project.json
    int frames = 1800;   // play per player
};

/// A player after whom the level was left for another scene.
struct Finish {
    size_t player = 0;
    std::string scene;  // the scene that came next
    uint64_t frame = 0; // the play frame of that scene's load
};

struct RowResult {
    std::vector<Finish> finishes;
    std::vector<size_t> quits;       // players who quit the game from its pause menu
    std::vector<std::string> errors; // runs of the game that failed, with its last words
};

/// Plays players [first, last) of `players` against `level`.
RowResult PlayRow(const RunSetup& setup, const std::string& level,
                  const std::vector<NaivePlayer>& players, size_t first, size_t last);

} // namespace sl::naive
