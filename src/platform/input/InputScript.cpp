/*
 * Reads and writes the text form of scripted input. Parse cuts the text into lines, drops comments
 * and blanks, and has a LineParser turn the words of each line into one event, throwing at the
 * first bad one. It also enforces rising frames, on which TakeFrame relies to hand out events with
 * a single forward cursor. Format writes events in the syntax that Parse accepts.
 */
#include "platform/input/InputScript.h"

#include "platform/data/ParseNumber.h"
#include "platform/data/TextFile.h"
#include "platform/scene/DataNode.h"

#include <cmath>
#include <sstream>

namespace sl {
namespace {

constexpr uint64_t kMaxFrame = 1'000'000'000ULL;

// The words are views into the line, so the text must outlive them. A carriage return counts as a
// blank, so files with Windows line ends parse alike.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Holds the file name by reference, so it must not outlive the string it was given.
struct LineParser {
    const std::string& file;
    size_t lineNo;

    // Marked as not returning, so the callers below may use a parsed value right after the check
    // that calls it.
    [[noreturn]] void Fail(const std::string& what) const {
        throw LoadError(file + ":" + std::to_string(lineNo) + ": " + what);
    }

    uint64_t Frame(std::string_view w) const {
        const std::optional<uint64_t> parsed = ParseNumber<uint64_t>(w);
        if (!parsed) Fail("bad frame number '" + std::string(w) + "'");
        const uint64_t v = *parsed;
        // Frame 0 is refused because counting starts at 1.
        if (v < 1 || v > kMaxFrame) Fail("frame " + std::string(w) + " out of range");
        return v;
    }

    float Value(std::string_view w) const {
        const std::optional<float> parsed = ParseNumber<float>(w);
        // The finite test is needed for NaN, which would pass the range check below as it compares
        // false with both limits.
        if (!parsed || !std::isfinite(*parsed)) Fail("bad axis value '" + std::string(w) + "'");
        const float v = *parsed;
        if (v < -1 || v > 1) Fail("axis value " + std::string(w) + " outside [-1, 1]");
        return v;
    }

    InputEvent Parse(const std::vector<std::string_view>& w) const {
        // The shortest event has three words, so the first three can be read from here on; a
        // fourth may be read only after `expect(4)`.
        if (w.size() < 3) Fail("expected 'FRAME down|up|axis|key|focus ...'");
        InputEvent e;
        e.frame = Frame(w[0]);
        const std::string_view verb = w[1];
        auto expect = [&](size_t n) {
            if (w.size() != n) Fail("wrong number of words for '" + std::string(verb) + "'");
        };
        if (verb == "down" || verb == "up") {
            expect(3);
            e.kind = verb == "down" ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
            e.name = w[2];
        } else if (verb == "axis") {
            expect(4);
            e.kind = InputEvent::Kind::Axis;
            e.name = w[2];
            e.value = Value(w[3]);
        } else if (verb == "key") {
            expect(4);
            if (w[3] != "down" && w[3] != "up") Fail("expected 'down' or 'up' after the key");
            e.kind = w[3] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            // The name is taken as written. Whether such a key, button or axis exists is for
            // InputSystem::CheckScript to say.
            e.name = w[2];
        } else if (verb == "focus") {
            expect(3);
            if (w[2] != "on" && w[2] != "off") Fail("expected 'on' or 'off' after focus");
            e.kind = InputEvent::Kind::Focus;
            e.on = w[2] == "on";
        } else {
            Fail("unknown event '" + std::string(verb) + "'");
        }
        return e;
    }
};

} // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& file) {
    InputScript script;
    size_t lineNo = 0;
    size_t pos = 0;
    // For "1 down A", 8 characters without a line end, `end` is 8 and `pos` becomes 9, which ends
    // the loop. Text that ends in a newline gives one more, empty line, which is skipped.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Cut before the words are split, so a name cannot contain '#'.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        const LineParser parser{file, lineNo};
        InputEvent e = parser.Parse(words);
        // Equal frames are fine, so one frame can hold several events in file order.
        if (!script.m_events.empty() && e.frame < script.m_events.back().frame)
            parser.Fail("frame " + std::to_string(e.frame) + " comes after frame " +
                        std::to_string(script.m_events.back().frame));
        script.m_events.push_back(std::move(e));
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::string text, error;
    if (!ReadTextFile(path, kMaxScriptFileBytes, text, error))
        throw LoadError(path + ": the input script " + error);
    return Parse(text, path);
}

// Events of frames that were passed over come with the next call. With events at 3, 3 and 7,
// asking for 5 gives the first two, 6 gives none and 7 gives the last.
std::span<const InputEvent> InputScript::TakeFrame(uint64_t frame) {
    const size_t first = m_next;
    while (m_next < m_events.size() && m_events[m_next].frame <= frame)
        ++m_next;
    return std::span<const InputEvent>(m_events).subspan(first, m_next - first);
}

// Names are written bare, so reading the text back needs names without blanks or '#'.
std::string InputScript::Format(const std::vector<InputEvent>& events) {
    std::ostringstream out;
    out.precision(9); // an axis value reads back as the same float
    for (const InputEvent& e : events) {
        out << e.frame << ' ';
        switch (e.kind) {
        case InputEvent::Kind::ButtonDown:
            out << "down " << e.name;
            break;
        case InputEvent::Kind::ButtonUp:
            out << "up " << e.name;
            break;
        case InputEvent::Kind::Axis:
            out << "axis " << e.name << ' ' << e.value;
            break;
        case InputEvent::Kind::KeyDown:
            out << "key " << e.name << " down";
            break;
        case InputEvent::Kind::KeyUp:
            out << "key " << e.name << " up";
            break;
        case InputEvent::Kind::Focus:
            out << "focus " << (e.on ? "on" : "off");
            break;
        }
        out << '\n';
    }
    return out.str();
}

} // namespace sl
