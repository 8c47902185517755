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

std::string SceneManager::ActiveSceneName() {
    return Engine::Current() ? Engine::Current()->ActiveSceneName() : std::string();
}

} // namespace sl
