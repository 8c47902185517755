/*
 * Turns the `Crouch` button or a press on its own label into a call to open the settings.
 */
#include "extras/TitleSettings.h"

#include "core/MenuInput.h"
#include "extras/LevelControls.h"
#include "platform/input/Input.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Scene.h"
#include "player/LevelSelect.h"

namespace sl {
namespace {

constexpr float kLineHeight = 22;
constexpr float kHalfWidth = 90;

} // namespace

void TitleSettings::Start() {
    m_line = {GetComponent<TextLabel>()};
}

void TitleSettings::Update() {
    LevelControls* controls = LevelControls::Current();
    // Looked up on each update rather than kept, so the entry answers again once the level select
    // is gone.
    if (!controls || gameObject().GetScene().FindFirst<LevelSelect>()) return;
    if (Input::GetButtonDown("Crouch") || PressedLine(m_line, kLineHeight, kHalfWidth) >= 0)
        controls->OpenSettings();
}

} // namespace sl
