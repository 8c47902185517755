/*
 * Builds one text line with a plate behind it on the first Show and reuses it after that; Show
 * sets an end time, and Update hides the line when the same clock reaches it.
 */
#include "extras/VolumeOverlay.h"

#include "core/MenuLine.h"
#include "core/MenuVeil.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextWidth.h"

namespace sl {
namespace {

constexpr float kTextSize = 16;
// The plate's margin around the text, across and up and down.
constexpr float kPadX = 10;
constexpr float kPlateHeight = 24;

} // namespace

void VolumeOverlay::Build(GameObject& parent) {
    TextLabel& label = AddMenuLine(parent, "VolumeOverlay", kY, kTextSize, kMenuOrder + 2);
    label.transform().SetLocalPosition(Vec3(kX, kY, 0));
    label.SetAlignment(TextAlignment::Left);
    label.SetAnchor(TextAnchor::MiddleLeft);
    m_label = &label;
    m_object = &label.gameObject();
    SpriteRenderer& plate =
        AddMenuObject(label.gameObject(), "VolumePlate").AddComponent<SpriteRenderer>();
    plate.SetSprite(SpriteLibrary::Solid(0xFFFFFFFFu));
    plate.SetColor(kVeilColor);
    // One below the label's kMenuOrder + 2, so the text is drawn over the plate.
    plate.SetSortingOrder(kMenuOrder + 1);
    m_plate = &plate;
}

void VolumeOverlay::Show(GameObject& parent, const std::string& text, double now) {
    if (!m_object) Build(parent);
    m_label->SetText(text);
    const float width = TextWidth(text, kTextSize) + 2 * kPadX;
    // The text starts at the label's origin, so text 80 wide gives a width of 100 and a centre at
    // 40, leaving 10 on each side.
    m_plate->transform().SetLocalPosition(Vec3(width / 2 - kPadX, 0, 0));
    m_plate->transform().SetLocalScale(Vec3(width, kPlateHeight, 1));
    m_object->SetActive(true);
    // A further Show moves the end on: shown at 10, the line is hidden from 11.5.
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
