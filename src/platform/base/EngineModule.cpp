/*
 * Maps each frame phase to a string literal, so the returned pointer stays valid for the whole
 * run.
 */
#include "platform/base/EngineModule.h"

namespace sl {

const char* ToString(ModulePhase phase) {
    switch (phase) {
    case ModulePhase::Input:
        return "input";
    case ModulePhase::InputRecord:
        return "input record";
    case ModulePhase::Physics:
        return "physics";
    case ModulePhase::Draw:
        return "draw";
    case ModulePhase::Audio:
        return "audio";
    case ModulePhase::Count:
        break;
    }
    // Count and values cast from outside the enum end here.
    return "?";
}

} // namespace sl
