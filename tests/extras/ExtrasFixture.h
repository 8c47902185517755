#pragma once
// The fixture project's levels running in an engine as the game binary runs them: real
// physics on the project's settings, the input layer driven by script with the default
// bindings, the audio system on the pinned loopback device, and the level controls.

#include "extras/LevelControls.h"
#include "platform/app/Engine.h"
#include "platform/app/GameModules.h"
#include "platform/data/Project.h"
#include "player/Player.h"

#include <gtest/gtest.h>

#include "data/TempTree.h"
#include "support/DevicePresses.h"
#include "support/TraceCapture.h"

#include <memory>
#include <string>
#include <vector>

namespace sl::test {

class ExtrasScene : public testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    /// The fixture project's "Level" with its sounds as tones, or another project's scene
    /// with that project's own assets.
    /// With `liveDevices` the input system reads SDL's events (fed by EventInjector).
    explicit ExtrasScene(const std::string& projectDir = SL_FIXTURES_DIR "/player/project",
                         const std::string& firstScene = "Level", bool liveDevices = false);
    ~ExtrasScene() override;

    /// Loads a scene of the fixture project now.
    void Load(const std::string& scene);
    void Frames(int n);
    /// A button of the input layer held for one frame (it goes up in the next one).
    void Press(const std::string& button);
    void Axis(const std::string& axis, float value);
    /// An engine key goes down or up.
    void Key(const std::string& key, bool down) {
        input.QueueScript(
            {{0, down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key, 0, false}});
    }
    /// An engine key held for one frame.
    void PressKey(const std::string& key);

    Player* ThePlayer() { return engine.GetScene().FindFirst<Player>(); }
    Rigidbody2D* PlayerBody();
    /// Loads "Hazard" and walks right into its spikes until the player dies (at most 300
    /// frames), then lets go of the walk so that the reloaded level stays alive.
    void WalkIntoTheHazard();

    /// The fixture levels' sounds, written as steady tones (win 1 s, lose 0.5 s, door 0.1 s).
    TempTree assets;
    TraceCapture trace;
    Engine engine;
    Engine::Scope scope{engine}; // calls from outside the frames reach this engine
    std::shared_ptr<const Project> project;
    GameModules modules;
    InputSystem& input = modules.input;
    LevelControls* controls = nullptr;

private:
    std::vector<InputEvent> m_release;
};

/// An ExtrasScene whose input system reads SDL's queue, on SDL's dummy drivers, in a window of
/// the canvas's size; `press` makes presses through the queue, `after` frames after each
/// release.
class LiveExtrasScene : public ExtrasScene {
public:
    static void SetUpTestSuite() { DevicePresses::UseDummyDrivers(); }
    LiveExtrasScene(const std::string& projectDir, const std::string& firstScene, int after);
    /// A finger on the on-screen button `name` of the bindings in force.
    void Touch(const std::string& name) { press.Touch(input.Layer().GetBindings(), name); }

    DevicePresses press;
};

/// The game's own title, on live devices.
class LiveTitle : public LiveExtrasScene {
public:
    explicit LiveTitle(int after) : LiveExtrasScene(SL_SOURCE_DIR, "Title", after) {}
    /// Runs the frames until the title allows the start (after 2.8 s).
    void WaitForTheTitle() { Frames(200); }
};

/// Root mean square of the left channel of interleaved stereo frames from `firstFrame` on.
float LeftRms(const std::vector<float>& stereo, size_t firstFrame);

} // namespace sl::test
