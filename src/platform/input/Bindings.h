#pragma once
// The input layer's bindings: which keys, controller buttons, controller axes and on-screen
// touch buttons drive each named button and axis. They are data (project.json "bindings");
// docs/controls.md describes the format. Without bindings the game's defaults apply.

#include "platform/input/Key.h"
#include "platform/input/PadControl.h"
#include "platform/math/Vec.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sl {

/// What presses one button (or one direction of an axis).
struct PressSources {
    std::vector<Key> keys;
    std::vector<PadButton> pad;
    std::vector<std::string> touch; // on-screen buttons by name
};

struct AxisBinding {
    PressSources negative, positive;
    std::optional<PadAxis> padAxis;
};

/// An on-screen button: a rectangle of the canvas (pixels, origin top-left) and its label.
struct TouchButton {
    std::string name;
    Rect rect;
    std::string label;
};

struct Bindings {
    float deadZone = 0.25f;
    std::map<std::string, PressSources, std::less<>> buttons;
    std::map<std::string, AxisBinding, std::less<>> axes;
    std::vector<TouchButton> touch;

    /// Reads the "bindings" JSON text; a fault throws LoadError naming `file` and the field.
    static Bindings Parse(const std::string& json, const std::string& file);
    /// Reads a user's "bindings" JSON text over `base`: each named button or axis it gives
    /// replaces that one, a `touch` list replaces the on-screen buttons, the rest stays.
    static Bindings ParseOver(const std::string& json, const std::string& file, Bindings base);
    /// The game's controls: arrows/WASD, Space, a controller, and touch buttons.
    static Bindings Defaults();
};

} // namespace sl
