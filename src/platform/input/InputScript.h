#pragma once
// Scripted input: one event a line, `#` starts a comment.
//   FRAME down NAME | FRAME up NAME          a button of the input layer, held from down to up
//   FRAME axis NAME VALUE                    an axis of the input layer, VALUE in [-1, 1]
//   FRAME key KEY down|up                    an engine key ("Escape", "Left", ...)
//   FRAME focus on|off                       the application gains or loses focus
// Frames count from 1 (the first frame) and never go down from one line to the next.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

struct InputEvent {
    enum class Kind { ButtonDown, ButtonUp, Axis, KeyDown, KeyUp, Focus };
    uint64_t frame = 0;
    Kind kind = Kind::ButtonDown;
    std::string name; // button, axis or key
    float value = 0;  // axis value
    bool on = false;  // focus
    bool operator==(const InputEvent&) const = default;
};

class InputScript {
public:
    /// Parses a script; a bad line throws LoadError "FILE:LINE: what".
    static InputScript Parse(std::string_view text, const std::string& file);
    static InputScript Load(const std::string& path);

    const std::vector<InputEvent>& Events() const { return m_events; }
    /// The events of `frame`, in file order; frames must be asked for in rising order.
    /// The span stays valid while the script lives; taking a frame copies nothing.
    std::span<const InputEvent> TakeFrame(uint64_t frame);
    /// The script's text (what `--record` writes).
    static std::string Format(const std::vector<InputEvent>& events);

private:
    std::vector<InputEvent> m_events;
    size_t m_next = 0;
};

} // namespace sl
