/*
 * Turns the argument list into a CommandLine in one pass, then checks the options against each
 * other and against the disk. Converters and checks report a bad argument by throwing
 * std::invalid_argument, so the caller gets either a complete result or one message. A repeated
 * option replaces its earlier value, except --screenshot, which adds to a list. The checks across
 * options follow the loop so that they do not depend on the order of the arguments.
 */
#include "platform/app/CommandLine.h"

#include "platform/data/ParseNumber.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace sl {
namespace {

// The caller has to name T, which cannot be deduced from the arguments; `option` serves only the
// message.
template <class T>
T Number(const std::string& option, const std::string& text) {
    const std::optional<T> v = ParseNumber<T>(text);
    if (!v) throw std::invalid_argument(option + " expects a number, got '" + text + "'");
    return *v;
}

// "N:FILE.png": a frame counted from 1 and a PNG file.
std::pair<uint64_t, std::string> Screenshot(const std::string& text) {
    // The split is at the first colon, so later ones stay in the file name: "120:a:b.png" gives
    // frame 120 and "a:b.png".
    const size_t colon = text.find(':');
    const std::string file = colon == std::string::npos ? "" : text.substr(colon + 1);
    // The length is tested before the ending, since size() - 4 would wrap around for a shorter
    // name; 5 also refuses a bare ".png".
    if (colon == std::string::npos || file.size() < 5 || file.substr(file.size() - 4) != ".png")
        throw std::invalid_argument("--screenshot expects FRAME:FILE.png, got '" + text + "'");
    const auto frame = Number<uint64_t>("--screenshot", text.substr(0, colon));
    if (frame == 0) throw std::invalid_argument("--screenshot frames count from 1");
    return {frame, file};
}

// "WIDTHxHEIGHT", each at least 1.
void WindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) throw std::invalid_argument("--window expects WIDTHxHEIGHT");
    // Both numbers are stored before their range is checked; a refused size goes no further,
    // because the throw discards the CommandLine that Parse is filling.
    width = Number<int>("--window", text.substr(0, x));
    height = Number<int>("--window", text.substr(x + 1));
    if (width < 1 || height < 1) throw std::invalid_argument("--window expects a positive size");
}

// Whether two paths name one file, there already or not.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    // This compares the files themselves, so two links to one file count as the same. It cannot
    // say so for a file that is not there yet, which is common for one about to be written; the
    // resolved paths decide then.
    if (std::filesystem::equivalent(a, b, ea)) return true;
    // Resolves the part of the path that exists and tidies the rest, so "new/a.txt" and
    // "new/./a.txt" match before either is created. The call also replaces the error equivalent()
    // may have left in `ea`; a path that cannot be resolved counts as different.
    const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ea);
    const std::filesystem::path pb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && pa == pb;
}

// A file the run writes must not be one it reads (the script played would be lost to the
// recording or the trace of its own run), nor the other written file.
void RefuseOverwrites(const CommandLine& cl) {
    using Named = std::pair<const char*, std::string>;
    std::vector<Named> read = {
        {"--input", cl.input}, {"--bindings", cl.bindings}, {"--scene-file", cl.sceneFile}};
    std::vector<Named> written = {{"--record", cl.record}};
    // "-" stands for stdout and not for a file, so there is nothing to compare.
    if (cl.trace != "-") written.push_back({"--trace", cl.trace});
    for (const auto& shot : cl.screenshots)
        written.push_back({"--screenshot", shot.second});
    for (size_t w = 0; w < written.size(); ++w) {
        const auto& [option, file] = written[w];
        if (file.empty()) continue;
        for (const auto& [other, otherFile] : read)
            if (!otherFile.empty() && SameFile(file, otherFile))
                throw std::invalid_argument(std::string(option) + " " + file +
                                            " would overwrite the file of " + other);
        // Once checked, a written file counts as one to protect, which compares the written files
        // with each other too: --record r.txt --trace r.txt fails on the second turn, naming
        // --record. This must come after the inner loop, as growing `read` would invalidate the
        // references that loop holds.
        read.push_back(written[w]);
    }
}

} // namespace

const char* CommandLine::Usage() {
    // The text is kept by hand: a new option needs its line here and its branch in Parse, and the
    // 1/60 quoted for --dt has to match the default of frameTime.
    return "usage: stretchling [options]\n"
           "  --scene NAME        start in that scene of the project's list\n"
           "  --scene-file PATH   start in that scene file\n"
           "  --headless          no window, no sound card; fixed frame time\n"
           "  --frames N          stop after N frames\n"
           "  --dt SECONDS        frame time of a headless run (default 1/60)\n"
           "  --seed N            random seed (default 0)\n"
           "  --input FILE        scripted input\n"
           "  --record FILE       write live play as scripted input\n"
           "  --bindings FILE     controls over the project's (docs/controls.md)\n"
           "  --screenshot N:FILE draw frame N to a PNG file (repeatable; works headless)\n"
           "  --window WxH        the window's size at start (default 1280x720, at least\n"
           "                      640x360)\n"
           "  --trace FILE        JSON lines of what happened; - for stdout\n"
           "  --project DIR       the folder holding project.json\n"
           "  --audio-device NAME the sound device to play on (default: the system's)\n"
           "  --save-dir DIR      keep the save file (progress, settings) in DIR; headless\n"
           "                      runs keep none without it\n"
           "  --no-save           read and write no save file\n"
           "  --debug-build       write the debug-build log lines\n"
           "  --check             load and check every scene of the project, then stop\n"
           "  --version           the game's version and the data folder it reads\n"
           "  --help              this text\n"
           "scripted input (--input, --record): one event a line, # comments, frames from 1\n"
           "  FRAME down NAME     hold a button of the input layer (Jump, ExpandUp, ...)\n"
           "  FRAME up NAME       let it go\n"
           "  FRAME axis NAME V   set an axis (Horizontal) to V in [-1, 1]; 0 hands it back\n"
           "  FRAME key KEY down|up  an engine key (Escape, Left, A, ...)\n"
           "  FRAME focus on|off  the window gains or loses focus\n"
           "exit status: 0 a normal end, 2 a bad argument or a scene that fails to load\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, so the loop's own step passes over it. The value is taken as
        // it stands, even when it looks like an option: "--scene --headless" asks for a scene
        // named "--headless". `a` still refers to the option afterwards, as it is bound to the
        // element and not to the index.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " expects a value");
            return args[++i];
        };
        if (a == "--headless")
            cl.headless = true;
        else if (a == "--debug-build")
            cl.debugBuild = true;
        else if (a == "--check")
            cl.check = true;
        else if (a == "--no-save")
            cl.noSave = true;
        else if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "--version")
            cl.version = true;
        else if (a == "--frames")
            cl.frames = Number<uint64_t>(a, value());
        else if (a == "--seed")
            cl.seed = Number<uint64_t>(a, value());
        else if (a == "--dt") {
            cl.frameTime = Number<double>(a, value());
            // The isfinite test is needed for NaN, which would slip through both comparisons
            // because each is false for it. 1 is accepted and 0 is not.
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
        else if (a == "--record")
            cl.record = value();
        else if (a == "--bindings")
            cl.bindings = value();
        else if (a == "--screenshot")
            cl.screenshots.push_back(Screenshot(value()));
        else if (a == "--window")
            WindowSize(value(), cl.windowWidth, cl.windowHeight);
        else if (a == "--project")
            cl.project = value();
        else if (a == "--audio-device")
            cl.audioDevice = value();
        else if (a == "--save-dir")
            cl.saveDir = value();
        else
            throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (!cl.scene.empty() && !cl.sceneFile.empty())
        throw std::invalid_argument("--scene and --scene-file exclude each other");
    if (cl.noSave && !cl.saveDir.empty())
        throw std::invalid_argument("--save-dir and --no-save exclude each other");
    RefuseOverwrites(cl);
    std::error_code ec;
    // A folder that does not exist yet is accepted. With the error_code overloads a failed lookup
    // does not throw either: it counts as absent, and the option stands.
    if (!cl.saveDir.empty() && std::filesystem::exists(cl.saveDir, ec) &&
        !std::filesystem::is_directory(cl.saveDir, ec))
        throw std::invalid_argument("--save-dir " + cl.saveDir + " is a file, not a folder");
    return cl;
}

} // namespace sl
