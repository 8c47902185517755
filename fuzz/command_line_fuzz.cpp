// The game binary's command line: the input's lines are its arguments. A bad one must be an
// invalid_argument with its line; what parses must hold values the run can use.
#include "platform/app/CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    try {
        const sl::CommandLine cl = sl::CommandLine::Parse(args);
        const bool usable = std::isfinite(cl.frameTime) && cl.frameTime > 0 && cl.frameTime <= 1 &&
                            cl.windowWidth >= 0 && cl.windowHeight >= 0 &&
                            (cl.scene.empty() || cl.sceneFile.empty());
        if (!usable) std::abort();
        for (const auto& [frame, file] : cl.screenshots)
            if (frame == 0 || file.size() < 5) std::abort();
    } catch (const std::invalid_argument& e) {
        if (std::string(e.what()).empty()) std::abort();
    }
    return 0;
}
