// Two engines side by side in one process share no state: two shipped levels, each played
// from its recorded solution as the binary plays it, reach the same state hash at every frame
// and hear the same by-name messages whether each runs alone or the two run interleaved,
// a frame of one, then a frame of the other.

#include "extras/GameTypes.h"
#include "extras/LevelRewind.h"
#include "platform/app/Engine.h"
#include "platform/app/GameModules.h"
#include "platform/app/MediaSession.h"
#include "platform/app/ProjectSettings.h"
#include "platform/app/Runner.h"
#include "platform/data/Project.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "support/PinnedAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sl {
namespace {

// One headless play of a shipped level from its recorded solution, seeded, with the controls
// and the rewind the binary adds. It holds no scope of its own: each call enters its engine's.
class SolutionPlay {
public:
    explicit SolutionPlay(const std::string& level)
        : m_project(std::make_shared<const Project>(Project::Load(SL_SOURCE_DIR))),
          m_modules(m_engine, m_project.get(), ProjectBindings(m_project.get()), false,
                    test::PinnedLoopback()),
          m_script(InputScript::Load(SL_SOURCE_DIR "/tests/solutions/" + level + ".input")) {
        const Engine::Scope scope(m_engine);
        m_engine.GetRandom().Seed(1);
        m_engine.SetProject(m_project);
        UseProjectAssets(*m_project);
        m_engine.GetScene().SetMessageObserver(
            [this](const GameObject& to, std::string_view name, const MsgArg&) {
                m_messages.push_back(std::to_string(m_frame) + " " + to.Name() + " " +
                                     std::string(name));
            });
        RunStartHook(m_engine);
        std::string error;
        if (!m_engine.LoadScene(level, &error)) throw std::runtime_error(error);
    }
    ~SolutionPlay() { m_engine.GetScene().SetMessageObserver({}); }
    SolutionPlay(const SolutionPlay&) = delete;
    SolutionPlay& operator=(const SolutionPlay&) = delete;

    // Plays the next frame; the state hash after it.
    uint64_t Frame() {
        ++m_frame;
        m_modules.input.QueueScript(m_script.TakeFrame(m_frame));
        m_engine.RunFrame(1.0 / 60.0);
        return LevelRewind::StateHash(m_engine);
    }
    const std::vector<std::string>& Messages() const { return m_messages; }
    const std::string& SceneName() const { return m_engine.ActiveSceneName(); }

private:
    std::shared_ptr<const Project> m_project;
    Engine m_engine;
    GameModules m_modules;
    InputScript m_script;
    uint64_t m_frame = 0;
    std::vector<std::string> m_messages;
};

struct PlayRecord {
    std::vector<uint64_t> hashes;
    std::vector<std::string> messages;
    std::string sceneAtEnd;
};

// Long enough for each level's solution to carry, fall, die or win and load the next scene.
constexpr int kFrames = 480;

PlayRecord Alone(const std::string& level) {
    SolutionPlay play(level);
    PlayRecord run;
    for (int i = 0; i < kFrames; ++i)
        run.hashes.push_back(play.Frame());
    run.messages = play.Messages();
    run.sceneAtEnd = play.SceneName();
    return run;
}

TEST(TwoEngines, InterleavedFrameByFramePlayAsEachAlone) {
    RegisterGameTypes();
    const PlayRecord carryAlone = Alone("Carry");
    const PlayRecord spikesAlone = Alone("Spikes");

    SolutionPlay carry("Carry");
    SolutionPlay spikes("Spikes");
    PlayRecord carryBoth, spikesBoth;
    for (int i = 0; i < kFrames; ++i) {
        carryBoth.hashes.push_back(carry.Frame());
        spikesBoth.hashes.push_back(spikes.Frame());
    }
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_EQ(carryBoth.hashes[i], carryAlone.hashes[i]) << "Carry, frame " << i + 1;
        ASSERT_EQ(spikesBoth.hashes[i], spikesAlone.hashes[i]) << "Spikes, frame " << i + 1;
    }
    // Each solution played through: its level was won and the next one loaded.
    EXPECT_EQ(carryAlone.sceneAtEnd, "Kinds");
    EXPECT_EQ(spikesAlone.sceneAtEnd, "Thorns");
    EXPECT_FALSE(carryAlone.messages.empty());
    EXPECT_EQ(carry.Messages(), carryAlone.messages) << "Carry's observer heard only Carry";
    EXPECT_EQ(spikes.Messages(), spikesAlone.messages) << "Spikes' observer heard only Spikes";
}

} // namespace
} // namespace sl
