#include "extras/VolumeOverlay.h"

#include "core/eLayers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/Scene.h"

namespace sl {
namespace {
constexpr float kTopY = 150; // near the top of the canvas, above the HUD's middle
} // namespace

void VolumeOverlay::Show(GameObject& parent, const std::string& text, double now) {
    if (!m_object) {
        GameObject& o = parent.GetScene().CreateObject("VolumeOverlay", &parent);
        o.SetLayer(eGUI);
        o.transform().SetLocalPosition(Vec3(0, kTopY, 0));
        TextLabel& label = o.AddComponent<TextLabel>();
        label.SetFontSize(16);
        label.SetAlignment(TextAlignment::Center);
        label.SetAnchor(TextAnchor::MiddleCenter);
        o.AddComponent<MeshRenderer>().SetSortingOrder(1001);
        m_object = &o;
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
