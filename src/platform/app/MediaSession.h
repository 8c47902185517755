#pragma once
// What a run sees and hears the player through, besides audio: the bindings of its input
// system (the project's, the player's remapping, a bindings file), the window or the headless
// canvas, the drawing with its overlays, screenshots and the recording of live play.

#include "platform/input/Bindings.h"
#include "platform/input/ControlRemap.h"
#include "platform/input/InputScript.h"
#include "platform/input/TouchVisibility.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sl {

class Engine;
class InputSystem;
class Project;

struct ScreenshotRequest {
    uint64_t frame = 0;
    std::string path;
};

struct MediaOptions {
    bool headless = true;
    std::string record; // a file for the recording of live play, or empty
    std::vector<ScreenshotRequest> screenshots;
    int windowWidth = 0, windowHeight = 0; // 0: the default size
    std::string bindingsFile;              // a user's bindings over the project's, or empty
    std::vector<RemappedControl> remapped; // the player's saved remapping, under bindingsFile
    std::string remappedFrom;              // where it was read, for warnings
    // The player's saved display and touch settings; the defaults are the game as designed.
    bool fullscreen = false;
    bool wholeSteps = true;
    std::optional<TouchMode> touchMode;
    std::string controllerMappings;      // a gamecontrollerdb.txt to read, or empty
    const InputScript* script = nullptr; // checked against the bindings in force
    std::string scriptFile;              // names the script in the error line
};

/// The project's own bindings as play reads them (the built-in ones when it names none); throws
/// LoadError naming project.json for a fault.
Bindings ProjectBindings(const Project* project);

/// The bindings a run plays with, and those "back to the defaults" returns to.
struct RunBindings {
    Bindings bindings;
    Bindings defaults;
};

class MediaSession {
public:
    /// The project's bindings with the player's remapping over them and the bindings file over
    /// both, checked against the script; none with a one-line `error`.
    static std::optional<RunBindings> ReadBindings(const Project* project,
                                                   const MediaOptions& options, std::string* error);
    /// Sets `input` up for the run and starts the rest, adding its engine modules; null with a
    /// one-line `error` (a recording or screenshot that cannot be written, no display).
    static std::unique_ptr<MediaSession> Start(Engine& engine, InputSystem& input,
                                               const MediaOptions& options, std::string* error);
    ~MediaSession();
    MediaSession(const MediaSession&) = delete;
    MediaSession& operator=(const MediaSession&) = delete;

    /// How long the coming frame lasts: the fixed step headless, real time in a window.
    double FrameSeconds(double headlessStep);
    /// Keeps the window's size and fullscreen in the save data, and writes the recording;
    /// false when it or a screenshot failed, with a one-line `error` for the recording (a
    /// failed screenshot was logged when it was taken).
    bool Finish(std::string* error);

    struct Parts;

private:
    explicit MediaSession(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> m_parts;
};

} // namespace sl
