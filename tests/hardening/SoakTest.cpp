// Random play: seeded random buttons and axes, frame after frame, on the fixture levels and on
// every level of the game's project, run in the test build (ASan and UBSan). Whatever the input,
// the body's invariants hold after every frame: its block count is the number of blocks
// reachable from the root, between 1 and the maximum; a block that carries an object has no
// block above it. A death or a win loads another scene; play goes on there.
//
// A plain test run plays a few thousand frames a level; tools/test then plays 100,000 a level
// (SL_SOAK_FRAMES=100000). By hand:
//   test_hardening --gtest_filter='Soak*' --soak-frames=100000

#include "audio/AudioTypes.h"
#include "audio/SystemAudio.h"
#include "body/BodyBlock.h"
#include "body/BodyBlockManager.h"
#include "body/BodyTypes.h"
#include "body/HUD.h"
#include "core/CoreTypes.h"
#include "extras/GameTypes.h"
#include "platform/app/Engine.h"
#include "platform/app/GameModules.h"
#include "platform/app/MediaSession.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "platform/data/Project.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/SpriteLibrary.h"
#include "player/PlayerTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace sl;

// --soak-frames=N (or --soak-frames N) on the test program's command line, else SL_SOAK_FRAMES
// in the environment; 3000 by default.
uint64_t SoakFrames() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(in, a, '\0');)
        args.push_back(a);
    const std::string flag = "--soak-frames";
    for (size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (args[i].rfind(flag + "=", 0) == 0)
            value = args[i].substr(flag.size() + 1);
        else if (args[i] == flag && i + 1 < args.size())
            value = args[i + 1];
        if (!value.empty()) return std::strtoull(value.c_str(), nullptr, 10);
    }
    if (const char* env = std::getenv("SL_SOAK_FRAMES"); env && *env)
        return std::strtoull(env, nullptr, 10);
    return 3000;
}

struct Level {
    const char* label;
    const char* projectDir;
    std::string scene; // a name in the project, or a scene file when `isFile`
    bool isFile;
};

void PrintTo(const Level& l, std::ostream* os) {
    *os << l.label << " " << l.scene;
}

// Blocks reachable from the root through the neighbour slots; a fault makes the count differ.
int ReachableBlocks(const BodyBlock& root, std::string& fault) {
    std::set<const BodyBlock*> seen{&root};
    std::vector<const BodyBlock*> open{&root};
    while (!open.empty()) {
        const BodyBlock* b = open.back();
        open.pop_back();
        for (int d = 0; d < 4; ++d)
            if (const BodyBlock* n = b->GetSibling(static_cast<eBlockDirection>(d)))
                if (seen.insert(n).second) open.push_back(n);
        if (b->IsCarrying() && b->GetSibling(eBlockDirection::Up))
            fault = "a block carries an object under another block";
    }
    return static_cast<int>(seen.size());
}

class Soak : public testing::TestWithParam<Level> {};

TEST_P(Soak, TheBodyStaysWholeUnderRandomInput) {
    const Level& level = GetParam();
    RegisterGameTypes();

    Engine engine;
    engine.GetRandom().Seed(7);
    const auto project = std::make_shared<const Project>(Project::Load(level.projectDir));
    engine.SetProject(project);
    AudioClipLibrary::SetAssetRoot(project->Dir() + "/assets");
    SpriteLibrary::SetRoot(project->Dir() + "/assets");
    std::string note, error;
    GameModules modules(engine, project.get(), ProjectBindings(project.get()), false,
                        AudioDevice::Open({true, ""}, &note, &error));
    InputSystem& input = modules.input;
    ASSERT_TRUE(level.isFile ? engine.LoadSceneFile(level.scene, &error)
                             : engine.LoadScene(level.scene, &error))
        << error;

    const char* const buttons[] = {"ExpandUp", "ExpandDown", "ExpandLeft", "ExpandRight",
                                   "Contract", "Jump",       "Crouch"};
    std::mt19937 rng(12345);
    std::vector<bool> held(std::size(buttons), false);
    const uint64_t frames = SoakFrames();
    uint64_t bodyFrames = 0;
    int mostBlocks = 0, mostAllowed = 0; // random play that never grows the body proves little
    for (uint64_t frame = 1; frame <= frames; ++frame) {
        std::vector<InputEvent> events;
        for (size_t b = 0; b < std::size(buttons); ++b)
            if (rng() % 12 == 0) {
                held[b] = !held[b];
                events.push_back(
                    {frame, held[b] ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp,
                     buttons[b], 0, false});
            }
        if (rng() % 20 == 0)
            events.push_back({frame, InputEvent::Kind::Axis, "Horizontal",
                              static_cast<float>(static_cast<int>(rng() % 3) - 1), false});
        input.QueueScript(events);
        engine.RunFrame(1.0 / 60.0);
        if (engine.QuitRequested()) break;

        const BodyBlockManager* body = engine.GetScene().FindFirst<BodyBlockManager>();
        if (!body || !body->GetRootBlock()) continue;
        ++bodyFrames;
        std::string fault;
        const int reachable = ReachableBlocks(*body->GetRootBlock(), fault);
        const int count = body->GetCurrentBlocks();
        mostBlocks = std::max(mostBlocks, count);
        mostAllowed = std::max(mostAllowed, body->GetMaxBlocks());
        ASSERT_EQ(count, reachable) << "frame " << frame << " in " << engine.ActiveSceneName();
        ASSERT_GE(count, 1) << "frame " << frame << " in " << engine.ActiveSceneName();
        ASSERT_LE(count, std::max(1, body->GetMaxBlocks()))
            << "frame " << frame << " in " << engine.ActiveSceneName();
        ASSERT_EQ(fault, "") << "frame " << frame << " in " << engine.ActiveSceneName();
    }
    EXPECT_GT(bodyFrames, 0u) << "no body was ever seen";
    if (mostAllowed > 1) {
        EXPECT_GT(mostBlocks, 1) << "the body never grew";
    }
}

std::vector<Level> Levels() {
    std::vector<Level> out = {
        {"fixture", SL_SOURCE_DIR, SL_FIXTURES_DIR "/body/carry_level.json", true},
        {"fixture", SL_SOURCE_DIR, SL_FIXTURES_DIR "/body/face_level.json", true},
        {"fixture", SL_FIXTURES_DIR "/player/project", "Level", false},
        {"fixture", SL_FIXTURES_DIR "/player/project", "Hazard", false},
    };
    // The game's own levels, whatever the project lists (the title has no body).
    try {
        for (const SceneEntry& e : Project::Load(SL_SOURCE_DIR).scenes)
            if (e.file.rfind("levels/", 0) == 0)
                out.push_back({"game", SL_SOURCE_DIR, e.name, false});
    } catch (const LoadError&) {
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, Soak, testing::ValuesIn(Levels()),
                         [](const testing::TestParamInfo<Level>& param) {
                             std::string name =
                                 std::string(param.param.label) + "_" +
                                 std::filesystem::path(param.param.scene).stem().string();
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
