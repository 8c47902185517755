/*
 * Key events edit the bitsets between two BeginFrame calls, while Hold replaces the held set in
 * one step. A release in the same frame as its press is parked in m_tapped, and the next
 * BeginFrame turns it into the up edge.
 */
#include "platform/input/KeyboardState.h"

namespace sl {

void KeyboardState::Press(Key key) {
    m_tapped.reset(Index(key)); // pressed again before its tap went up: simply held
    if (m_held[Index(key)]) return;
    m_held.set(Index(key));
    m_down.set(Index(key));
}

void KeyboardState::Release(Key key) {
    if (!m_held[Index(key)]) return;
    // m_held stays set here, so IsDown still sees the tap this frame.
    if (m_down[Index(key)]) {
        m_tapped.set(Index(key));
        return;
    }
    m_held.reset(Index(key));
    m_up.set(Index(key));
}

void KeyboardState::ReleaseAll() {
    m_up |= m_held;
    m_held.reset();
    m_tapped.reset();
}

void KeyboardState::Hold(const std::bitset<kKeyCount>& held) {
    m_down |= held & ~m_held;
    m_up |= m_held & ~held;
    m_held = held;
    m_tapped.reset();
}

void KeyboardState::BeginFrame() {
    m_down.reset();
    // Copies m_tapped before the reset below loses it.
    m_up = m_tapped;
    m_held &= ~m_tapped;
    m_tapped.reset();
}

float KeyboardState::HorizontalAxis() const {
    const float left = IsDown(Key::Left) || IsDown(Key::A) ? 1.0f : 0.0f;
    const float right = IsDown(Key::Right) || IsDown(Key::D) ? 1.0f : 0.0f;
    return right - left;
}

} // namespace sl
