#pragma once
// The command line of the game binary.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sl {

struct CommandLine {
    bool headless = false;
    std::optional<uint64_t> frames;
    double frameTime = 1.0 / 60.0;
    uint64_t seed = 0;
    std::string scene;     // a name from the project's scene list
    std::string sceneFile; // a scene file path
    std::string trace;     // a file, or "-" for stdout
    std::string input;     // a scripted-input file
    std::string record;    // where to write live play as scripted input
    std::string bindings;  // a user's bindings file over the project's
    /// Frames to draw to PNG files (--screenshot N:FILE.png, repeatable).
    std::vector<std::pair<uint64_t, std::string>> screenshots;
    /// The window's size at start (--window WIDTHxHEIGHT); 0 for the default.
    int windowWidth = 0, windowHeight = 0;
    std::string project; // the folder holding project.json
    /// The sound device to open; empty for the system's default.
    std::string audioDevice;
    /// Where the save file lives (--save-dir); empty for the user's folder in a window.
    std::string saveDir;
    bool noSave = false; // --no-save: nothing read or written
    bool debugBuild = false;
    bool check = false; // --check: load and check every scene, then stop
    bool help = false;
    bool version = false; // --version: print the version and the data folder, then stop

    /// Parses the arguments (without the program name); a bad one throws
    /// std::invalid_argument with a one-line message.
    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

} // namespace sl
