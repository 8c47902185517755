// Animator controllers, with their inline clips. A fault must be a LoadError.
#include "platform/anim/AnimatorController.h"
#include "platform/scene/DataNode.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto controller = sl::AnimatorController::Parse(text, "fuzz.controller.json");
        for (const auto& layer : controller->layers)
            for (const auto& state : layer.states)
                (void)layer.FindState(state.name);
    } catch (const sl::LoadError&) {
    }
    return 0;
}
