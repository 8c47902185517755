/*
 * Registers the three modules with the engine for the lifetime of one object.
 */
#include "platform/app/GameModules.h"

#include "platform/app/Engine.h"
#include "platform/app/ProjectSettings.h"

namespace sl {

GameModules::GameModules(Engine& engine, const Project* project, Bindings bindings,
                         bool liveDevices, std::unique_ptr<AudioDevice> audioDevice)
    : physics(engine.GetScene(), PhysicsSettingsFor(project)),
      input(engine, std::move(bindings), liveDevices), audio(engine, std::move(audioDevice)),
      m_engine(engine) {
    m_engine.AddModule(physics);
    m_engine.AddModule(input);
    m_engine.AddModule(audio);
}

// The engine keeps plain pointers, so the modules must leave it here, before the members are
// destroyed after this body.
GameModules::~GameModules() {
    m_engine.RemoveModule(audio);
    m_engine.RemoveModule(input);
    m_engine.RemoveModule(physics);
}

} // namespace sl
