#include "platform/app/Application.h"

#include "platform/app/Engine.h"

namespace sl {

void Application::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

bool Application::HasFocus() {
    return Engine::Current() ? Engine::Current()->HasFocus() : true;
}

bool SceneManager::LoadScene(const std::string& name) {
    return Engine::Current() && Engine::Current()->RequestSceneLoad(name);
}

bool SceneManager::LoadSceneOrFirst(const std::string& name) {
    return Engine::Current() &&
           Engine::Current()->RequestSceneLoad(name, OnLoadFailure::FirstScene);
}

void SceneManager::ReloadActiveScene() {
    if (Engine* e = Engine::Current()) e->RequestSceneReload();
}

std::string SceneManager::ActiveSceneName() {
    return Engine::Current() ? Engine::Current()->ActiveSceneName() : std::string();
}

} // namespace sl
