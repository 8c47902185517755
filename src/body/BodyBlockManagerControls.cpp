// The per-frame control handling of the body: button priority, the accelerating repeat of a
// held control, and the contract action.

#include "body/BodyBlockManager.h"
#include "platform/bridge/Bridge.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace sl {

// Reads the input once per frame and passes it on as a value, so every decision in HandleControls
// rests on the same snapshot.
void BodyBlockManager::Update() {
    HandleControls(ControlFrame::Read());
}

void BodyBlockManager::NotifyControlsUsed() const {
    Bridge::Notify("ShowCtrl");
}

void BodyBlockManager::HandleControls(const ControlFrame& controls) {
    const eBlockDirection held = controls.HeldDirection();
    const bool expanding = held != eBlockDirection::None;
    if (expanding) {
        NotifyControlsUsed();
        OnExpandButtonHeld(held);
    } else {
        m_expandButtonDir = eBlockDirection::None;
        m_playedOverstretch = false;
    }
    // A fresh contract press counts even while an expand button is held, but only for its one
    // frame; holding contract works only with no direction held.
    const bool contracting = (controls.contractHeld && !expanding) || controls.contractDown;
    if (contracting)
        RunContract();
    else
        m_contractButtonHeldTime = 0;
    if (m_currBlocks >= 2)
        m_faceIdleTimer += Time::deltaTime();
    else
        m_faceIdleTimer = 0;
}

// Fires at once when `held` is 0, so callers restart a repeat by zeroing it, whatever `timer`
// still holds. Afterwards it fires each time `timer` runs out, and the next wait shrinks as `held`
// grows: with a maximum of 0.5, a minimum of 0.1 and a lerp time of 2, a wait set at 1 second held
// is 0.3.
bool BodyBlockManager::Repeat(float& held, float& timer) const {
    const float dt = Time::deltaTime();
    const float before = held;
    held = before + dt;
    timer -= dt;
    if (before > 0 && timer > 0) return false;
    const float t = m_expandLerpTime > 0 ? std::clamp(held / m_expandLerpTime, 0.0f, 1.0f) : 1.0f;
    timer = m_expandRepeatMaxTime + (m_expandRepeatMinTime - m_expandRepeatMaxTime) * t;
    return true;
}

void BodyBlockManager::OnExpandButtonHeld(eBlockDirection direction) {
    if (direction != m_expandButtonDir) {
        m_expandButtonHeldTime = 0;
        m_expandRepeatTimer = 0;
    }
    if (Repeat(m_expandButtonHeldTime, m_expandRepeatTimer)) {
        m_expandButtonDir = direction;
        Expand(direction);
    }
    // Set only after Expand has run, and cleared in HandleControls once no direction is held;
    // switching direction without letting go leaves it set.
    m_playedOverstretch = true;
}

void BodyBlockManager::RunContract() {
    NotifyControlsUsed();
    if (!Repeat(m_contractButtonHeldTime, m_contractRepeatTimer)) return;
    if (m_multilimb)
        Contract(m_selectedBlock.Get());
    else
        ShrinkFromRoot();
}

} // namespace sl
