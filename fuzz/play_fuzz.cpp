// A scene from the fuzz input, played as the game binary plays it: every game component known,
// the level controls (pause, restart, rewind) and the banner made for the run, then the scene
// loaded, adopted and run for two seconds of frames with physics, audio on a loopback device
// and scripted input. The input is the scene's text,
// optionally followed by a line "%%" and an input script. A scene that fails to load must be
// one LoadError line; a scene that loads must play without a sanitizer report.
#include "extras/GameTypes.h"
#include "platform/app/Engine.h"
#include "platform/app/ProjectSettings.h"
#include "platform/app/Runner.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/data/Project.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"

#include "FuzzFile.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace {

constexpr uint64_t kFrames = 120;
constexpr std::string_view kScriptMark = "\n%%\n";

const sl::Project& FixtureProject() {
    static const sl::Project project = sl::Project::Load(SL_FIXTURES_DIR "/player/project");
    return project;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sl::RegisterGameTypes();
    // The scene's templates resolve beside it, as the fixture levels' do.
    std::error_code ec;
    std::filesystem::copy(SL_FIXTURES_DIR "/player/project/scenes/templates",
                          sl::fuzz::TempDir() + "/templates",
                          std::filesystem::copy_options::recursive, ec);
    sl::UseProjectAssets(FixtureProject());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t mark = text.find(kScriptMark);
    const std::string_view sceneText = text.substr(0, mark);
    sl::InputScript script;
    if (mark != std::string_view::npos) {
        try {
            script = sl::InputScript::Parse(text.substr(mark + kScriptMark.size()), "fuzz.input");
        } catch (const sl::LoadError&) {
        }
    }
    const std::string file = sl::fuzz::WriteInput(
        "play.json", reinterpret_cast<const uint8_t*>(sceneText.data()), sceneText.size());

    sl::Engine engine;
    engine.SetProject(std::make_shared<const sl::Project>(FixtureProject()));
    sl::PhysicsWorld physics(engine.GetScene());
    engine.AddModule(physics);
    sl::InputSystem input(engine, sl::Bindings::Defaults(), false);
    engine.AddModule(input);
    sl::AudioModule audio(engine, sl::AudioDevice::OpenLoopback());
    sl::RunStartHook(engine);
    if (!engine.AdoptScene(engine.StageSceneFile(file), nullptr)) return 0;
    for (uint64_t frame = 1; frame <= kFrames && !engine.QuitRequested(); ++frame) {
        input.QueueScript(script.TakeFrame(frame));
        engine.RunFrame(1.0 / 60.0);
    }
    return 0;
}
