#include "extras/LevelBanner.h"

#include "core/eLayers.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/app/Trace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/time/Clock.h"
#include "player/Player.h"

#include <algorithm>

namespace sl {

LevelBanner& LevelBanner::Create(Engine& engine) {
    GameObject& object = engine.GetScene().CreateObject("LevelBanner");
    object.SetLayer(eGUI);
    object.MarkPersistent();
    // Bottom centre: between the on-screen buttons, below the play and away from the hint.
    object.transform().SetLocalPosition(Vec3(0, -150, 0));
    LevelBanner& banner = object.AddComponent<LevelBanner>();
    TextLabel& label = object.AddComponent<TextLabel>();
    label.SetFontSize(20);
    label.SetAlignment(TextAlignment::Center);
    label.SetAnchor(TextAnchor::MiddleCenter);
    label.SetColor({1, 1, 1, 0});
    // Over the HUD but under a level's fade (200): a fade to black at a death or a win hides it.
    object.AddComponent<MeshRenderer>().SetSortingOrder(190);
    banner.m_label = &label;
    return banner;
}

void LevelBanner::ShowForScene() {
    const std::string level = SceneManager::ActiveSceneName();
    const Scene* scene = Scene::Active();
    const bool isLevel = scene && scene->FindFirst<Player>();
    if (!isLevel) {
        Hide();
        m_lastLevel.clear();
        return;
    }
    if (level == m_lastLevel) return;
    m_lastLevel = level;
    const int number = SceneManager::ActiveSceneIndex();
    Show(number >= 0 ? "Level " + std::to_string(number) + " - " + level : level);
}

void LevelBanner::Update() {
    TextLabel* label = m_label.Get();
    if (m_age < 0 || !label) return;
    // Real time: a pause at the start does not hold the banner over the pause overlay.
    m_age += Time::unscaledDeltaTime();
    if (m_age >= kShowTime + kFadeTime) {
        Hide();
        return;
    }
    const float alpha = std::clamp((kShowTime + kFadeTime - m_age) / kFadeTime, 0.0f, 1.0f);
    label->SetColor({1, 1, 1, alpha});
}

std::string LevelBanner::Shown() const {
    const TextLabel* label = m_label.Get();
    return m_age >= 0 && label ? label->Text() : std::string();
}

void LevelBanner::Show(const std::string& text) {
    TextLabel* label = m_label.Get();
    if (!label) return;
    label->SetText(text);
    label->SetColor({1, 1, 1, 1});
    m_age = 0;
    Trace::Event("banner", [&](TraceRecord& r) { r.Set("text", text).Set("shown", true); });
}

void LevelBanner::Hide() {
    if (m_age < 0) return;
    m_age = -1;
    if (TextLabel* label = m_label.Get()) label->SetColor({1, 1, 1, 0});
    Trace::Event("banner", [&](TraceRecord& r) { r.Set("shown", false); });
}

} // namespace sl
