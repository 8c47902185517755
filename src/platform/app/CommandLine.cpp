#include "platform/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sl {
namespace {

template <class T>
T Number(const std::string& option, const std::string& text) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(option + " expects a number, got '" + text + "'");
    return v;
}

} // namespace

const char* CommandLine::Usage() {
    return "usage: stretchling [options]\n"
           "  --scene NAME        start in that scene of the project's list\n"
           "  --scene-file PATH   start in that scene file\n"
           "  --headless          no window, no sound card; fixed frame time\n"
           "  --frames N          stop after N frames\n"
           "  --dt SECONDS        frame time of a headless run (default 1/60)\n"
           "  --seed N            random seed (default 0)\n"
           "  --input FILE        scripted input\n"
           "  --trace FILE        JSON lines of what happened; - for stdout\n"
           "  --project DIR       the folder holding project.json\n"
           "  --audio-device NAME the sound device to play on (default: the system's)\n"
           "  --debug-build       write the debug-build log lines\n"
           "  --help              this text\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " expects a value");
            return args[++i];
        };
        if (a == "--headless")
            cl.headless = true;
        else if (a == "--debug-build")
            cl.debugBuild = true;
        else if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "--frames")
            cl.frames = Number<uint64_t>(a, value());
        else if (a == "--seed")
            cl.seed = Number<uint64_t>(a, value());
        else if (a == "--dt") {
            cl.frameTime = Number<double>(a, value());
            if (!std::isfinite(cl.frameTime) || cl.frameTime <= 0 || cl.frameTime > 1)
                throw std::invalid_argument("--dt expects seconds in (0, 1]");
        } else if (a == "--scene")
            cl.scene = value();
        else if (a == "--scene-file")
            cl.sceneFile = value();
        else if (a == "--trace")
            cl.trace = value();
        else if (a == "--input")
            cl.input = value();
        else if (a == "--project")
            cl.project = value();
        else if (a == "--audio-device")
            cl.audioDevice = value();
        else
            throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (!cl.scene.empty() && !cl.sceneFile.empty())
        throw std::invalid_argument("--scene and --scene-file exclude each other");
    return cl;
}

} // namespace sl
