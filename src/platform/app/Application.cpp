/*
 * Passes static calls on to the engine that Engine::Current() finds through the active scene,
 * looked up anew on each call. Scene loads are only asked for here: the engine carries them out
 * once its frame is over.
 */
#include "platform/app/Application.h"

#include "platform/app/Engine.h"
#include "platform/data/Project.h"

namespace sl {

void Application::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

bool Application::HasFocus() {
    // Without an engine the answer is true, so code that reacts to lost focus stays quiet.
    return Engine::Current() ? Engine::Current()->HasFocus() : true;
}

bool SceneManager::LoadScene(const std::string& name, std::string_view asker) {
    return Engine::Current() &&
           Engine::Current()->RequestSceneLoad(name, OnLoadFailure::Stay, asker);
}

bool SceneManager::LoadSceneOrFirst(const std::string& name, std::string_view asker) {
    return Engine::Current() &&
           Engine::Current()->RequestSceneLoad(name, OnLoadFailure::FirstScene, asker);
}

void SceneManager::ReloadActiveScene() {
    if (Engine* e = Engine::Current()) e->RequestSceneReload();
}

std::string SceneManager::ActiveSceneName() {
    return Engine::Current() ? Engine::Current()->ActiveSceneName() : std::string();
}

std::vector<std::string> SceneManager::LevelNames() {
    std::vector<std::string> names;
    const Project* project = Engine::Current() ? Engine::Current()->GetProject() : nullptr;
    if (!project) return names;
    for (const SceneEntry& entry : project->scenes)
        if (entry.file.starts_with("levels/")) names.push_back(entry.name);
    return names;
}

int SceneManager::ActiveSceneIndex() {
    const Engine* e = Engine::Current();
    const Project* project = e ? e->GetProject() : nullptr;
    if (!project) return -1;
    // Names are compared, not files, and the first entry with the active scene's name wins; a
    // match on the third entry gives 2.
    for (size_t i = 0; i < project->scenes.size(); ++i)
        if (project->scenes[i].name == e->ActiveSceneName()) return static_cast<int>(i);
    return -1;
}

} // namespace sl
