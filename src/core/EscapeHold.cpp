/*
 * Reads the key once per step, so the hint and the count agree; a release at any point starts the
 * count over from zero.
 */
#include "core/EscapeHold.h"

#include "core/SystemTime.h"
#include "platform/app/Application.h"
#include "platform/input/Keyboard.h"

namespace sl {

void EscapeHold::Update(const Ref<GameObject>& hint) {
    const bool held = Keyboard::IsDown(Key::Escape);
    if (GameObject* h = hint.Get()) h->SetActive(held);
    if (!held) {
        m_heldFor = 0;
        return;
    }
    m_heldFor += SystemTime::DeltaTimeThroughPause();
    if (m_heldFor > kQuitAfter) Application::Quit();
}

} // namespace sl
