// A player's bindings file (--bindings) read over the game's bindings, as the runner reads it,
// and its controls listed for remapping. A fault must be a LoadError.
#include "platform/input/Bindings.h"
#include "platform/input/ControlRemap.h"
#include "platform/scene/DataNode.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const sl::Bindings b =
            sl::Bindings::ParseOver(text, "fuzz.bindings.json", sl::Bindings::Defaults());
        for (const sl::ControlId& control : sl::RemappableControls(b))
            if (!sl::SourcesOf(b, control)) std::abort();
    } catch (const sl::LoadError&) {
    }
    return 0;
}
