#pragma once
// What fixture scenes of the game share: an engine with real physics, the input layer driven
// by script, the audio system's module on a pinned loopback device and the trace captured,
// with helpers to press buttons and run frames.

#include "platform/app/Engine.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TraceCapture.h"

#include <memory>
#include <string>

namespace sl::test {

class SimulatedGame {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    /// Adds physics, input and audio to the engine (call it where the fixture wants them).
    void AttachModules();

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
    Scene& scene = engine.GetScene();
    PhysicsWorld world{scene};
    InputSystem input{engine, Bindings::Defaults(), false};
    std::unique_ptr<AudioModule> audioModule;
    Scene templates{Scene::Kind::Inert};

private:
    int m_frame = 0;
};

} // namespace sl::test
