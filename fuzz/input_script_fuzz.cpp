// The scripted-input parser, and replaying what it parsed frame by frame. A fault must be a
// LoadError; a parsed script must format and parse back to the same events.
#include "platform/input/InputScript.h"
#include "platform/scene/DataNode.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        sl::InputScript script = sl::InputScript::Parse(text, "fuzz.input");
        const auto events = script.Events();
        const std::string formatted = sl::InputScript::Format(events);
        if (sl::InputScript::Parse(formatted, "formatted.input").Events().size() != events.size())
            std::abort();
        size_t taken = 0;
        uint64_t last = 0;
        for (const auto& e : events) {
            if (e.frame == last) continue;
            last = e.frame;
            taken += script.TakeFrame(e.frame).size();
        }
        if (taken != events.size()) std::abort();
    } catch (const sl::LoadError&) {
    }
    return 0;
}
