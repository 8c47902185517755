#pragma once
// The start-up component: the first one created in a run becomes the game's one main system,
// keeps its object across scene changes, builds the game's systems by cloning their templates
// as its children and starts the game audio; any later one destroys its own object.

#include "audio/AudioCue.h"
#include "core/Singleton.h"
#include "platform/time/Sequence.h"

#include <vector>

namespace sl {

class SystemMain : public Singleton<SystemMain> {
    SL_COMPONENT(SystemMain, Behaviour)
public:
    static void Describe(TypeBuilder<SystemMain>& b);

    void Awake() override;
    void OnSceneLoaded() override;

    /// Builds the systems and starts the game audio.
    void OnGameStart();
    /// Starts the level-load sequence.
    void OnLevelLoad();

    /// Played once at game start.
    Ref<AudioCue> m_soundAmbient;
    /// Started once at game start, at full volume.
    Ref<AudioCue> m_music;
    /// The system templates: the whole object of each component is cloned.
    std::vector<Ref<Component>> m_systems;

private:
    static Sequence LevelLoad();
};

} // namespace sl
