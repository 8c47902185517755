#include "extras/VolumeOverlay.h"

#include "core/MenuLine.h"
#include "platform/render/TextLabel.h"

namespace sl {
namespace {
constexpr float kTopY = 150; // near the top of the canvas, above the HUD's middle
} // namespace

void VolumeOverlay::Show(GameObject& parent, const std::string& text, double now) {
    if (!m_object) {
        TextLabel& label = AddMenuLine(parent, "VolumeOverlay", kTopY, 16, kMenuOrder + 1);
        m_object = &label.gameObject();
        m_label = &label;
    }
    m_label->SetText(text);
    m_object->SetActive(true);
    m_until = now + kSeconds;
}

void VolumeOverlay::Update(double now) {
    if (GameObject* o = m_object.Get(); o && o->ActiveSelf() && now >= m_until) o->SetActive(false);
}

std::string VolumeOverlay::Shown() const {
    const GameObject* o = m_object.Get();
    const TextLabel* label = m_label.Get();
    return o && label && o->ActiveSelf() ? label->Text() : "";
}

} // namespace sl
