#pragma once
// The engine modules every run of the game has, made and added one way for the game's binary,
// the benchmarks and the tests: physics on the project's settings, the input system, and the
// audio module on a device. A window or a canvas, the drawing and the recording of live play
// come on top where a run has them (MediaSession). The engine runs them in their phases, so
// what else a run adds, and when, does not change their order.

#include "platform/audio/AudioModule.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"

#include <memory>

namespace sl {

class Engine;
class Project;

class GameModules {
public:
    /// Adds the modules to `engine`; `project` may be null (the default physics settings),
    /// `audio` too (sources stay silent). With `liveDevices` the input reads SDL's events.
    GameModules(Engine& engine, const Project* project, Bindings bindings, bool liveDevices,
                std::unique_ptr<AudioDevice> audio);
    /// Takes them out of the engine again.
    ~GameModules();
    GameModules(const GameModules&) = delete;
    GameModules& operator=(const GameModules&) = delete;

    PhysicsWorld physics;
    InputSystem input;
    AudioModule audio;

private:
    Engine& m_engine;
};

} // namespace sl
