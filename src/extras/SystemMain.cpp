/*
 * Awake settles which instance stays: a later one destroys its object and returns before building
 * anything, while the first marks its object persistent, sets up the systems and audio, and starts
 * the level-load sequence. OnSceneLoaded repeats only that last step.
 */
#include "extras/SystemMain.h"

#include "audio/SystemAudio.h"

namespace sl {

void SystemMain::Describe(TypeBuilder<SystemMain>& b) {
    b.Field("m_soundAmbient", &SystemMain::m_soundAmbient)
        .Field("m_music", &SystemMain::m_music)
        .Field("m_systems", &SystemMain::m_systems);
}

void SystemMain::Awake() {
    SetSingleton(false);
    if (Instance() != this) {
        gameObject().GetScene().Destroy(gameObject());
        return;
    }
    gameObject().MarkPersistent();
    OnGameStart();
    OnLevelLoad();
}

void SystemMain::OnSceneLoaded() {
    if (!HasInstance() || Instance() == this) OnLevelLoad();
}

void SystemMain::OnGameStart() {
    Scene& scene = gameObject().GetScene();
    // Empty entries are skipped. Each clone becomes a child of this persistent object and takes
    // its template's name.
    for (const Ref<Component>& system : m_systems) {
        if (!system) continue;
        const GameObject& from = system->gameObject();
        GameObject& clone = scene.Clone(from);
        clone.SetName(from.Name());
        clone.transform().SetParent(&transform(), true);
    }
    SystemAudio::PlayMusic(m_music, 0);
    if (m_soundAmbient) m_soundAmbient->Play();
}

void SystemMain::OnLevelLoad() {
    StartSequence(LevelLoad());
}

Sequence SystemMain::LevelLoad() {
    co_await WaitForEndOfFrame{};
}

} // namespace sl
