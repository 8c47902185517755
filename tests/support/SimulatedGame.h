#pragma once
// What fixture scenes of the game share: an engine with the game's modules (real physics on
// the default settings, the input layer with the default bindings driven by script, the audio
// module on a pinned loopback device) and the trace captured, with helpers to press buttons
// and run frames.

#include "platform/app/Engine.h"
#include "platform/app/GameModules.h"
#include "support/PinnedAudio.h"
#include "support/TraceCapture.h"

#include <string>

namespace sl::test {

class SimulatedGame {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void Frames(int n, double dt = kFrame);
    void Down(const std::string& button);
    void Up(const std::string& button);
    void Axis(const std::string& axis, float value);
    void Key(const std::string& key, bool down);
    /// The number of the next frame to run (the first is 1).
    int NextFrame() const { return m_frame + 1; }

    int Plays(const std::string& cue) { return trace.Count("sound", "\"cue\":\"" + cue + "\""); }
    int Notifications(const std::string& name) {
        return trace.Count("notify", "\"name\":\"" + name + "\"");
    }

    TraceCapture trace;
    Engine engine;
    Engine::Scope scope{engine}; // the test's own calls reach this engine, as a frame's do
    Scene& scene = engine.GetScene();
    GameModules modules{engine, nullptr, Bindings::Defaults(), false, PinnedLoopback()};
    InputSystem& input = modules.input;
    Scene templates{Scene::Kind::Inert};

private:
    int m_frame = 0;
};

} // namespace sl::test
