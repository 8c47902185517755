#include "platform/input/KeyboardState.h"

namespace sl {

void KeyboardState::Press(Key key) {
    if (m_held[Index(key)]) return;
    m_held.set(Index(key));
    m_down.set(Index(key));
}

void KeyboardState::Release(Key key) {
    if (!m_held[Index(key)]) return;
    m_held.reset(Index(key));
    m_up.set(Index(key));
}

void KeyboardState::ReleaseAll() {
    m_up |= m_held;
    m_held.reset();
}

void KeyboardState::BeginFrame() {
    m_down.reset();
    m_up.reset();
}

float KeyboardState::HorizontalAxis() const {
    const float left = IsDown(Key::Left) || IsDown(Key::A) ? 1.0f : 0.0f;
    const float right = IsDown(Key::Right) || IsDown(Key::D) ? 1.0f : 0.0f;
    return right - left;
}

} // namespace sl
