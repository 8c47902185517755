#pragma once
// The level's number (its place in the project's scene list, the title being 0) and name,
// shown at the bottom of the screen for a moment when a level is entered, then faded out.
// A restart or a death of the same level does not show it again. It lives across scenes, made
// with the level controls; each showing and hiding writes a `banner` trace event.

#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

class Engine;
class TextLabel;

class LevelBanner : public Behaviour {
    SL_COMPONENT(LevelBanner, Behaviour)
public:
    /// Seconds shown in full, then seconds of fading.
    static constexpr float kShowTime = 2.0f;
    static constexpr float kFadeTime = 1.0f;

    static LevelBanner& Create(Engine& engine);

    /// The first scene (made before it, this sees it start) and every later load.
    void Start() override { ShowForScene(); }
    void OnSceneLoaded() override { ShowForScene(); }
    void Update() override;

    /// The text shown now; empty when hidden.
    std::string Shown() const;

private:
    void ShowForScene();
    void Show(const std::string& text);
    void Hide();

    Ref<TextLabel> m_label;
    std::string m_lastLevel;
    float m_age = -1; // seconds since shown; below 0 when hidden
};

} // namespace sl
