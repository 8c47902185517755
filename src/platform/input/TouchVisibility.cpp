/*
 * Tracks which input device was used last and turns that into a yes or no for the on-screen
 * buttons, with the clock passed in by the caller.
 */
#include "platform/input/TouchVisibility.h"

namespace sl {

void TouchVisibility::SetMode(TouchMode mode, bool touchOnly) {
    m_mode = mode;
    m_touchInUse = touchOnly;
    m_otherSinceTouch = false;
}

void TouchVisibility::Touched() {
    m_padInUse = false;
    m_touchInUse = true;
    m_otherSinceTouch = false;
}

void TouchVisibility::KeyUsed(double now) {
    // The countdown starts at the first other use after a touch.
    if (m_otherSinceTouch) return;
    // Later keys leave m_otherUsedAt alone, so steady typing cannot postpone the hiding.
    m_otherSinceTouch = true;
    m_otherUsedAt = now;
}

void TouchVisibility::PadUsed(double now) {
    m_padInUse = true;
    KeyUsed(now);
}

bool TouchVisibility::Visible(double now) const {
    switch (m_mode) {
    case TouchMode::PadHides:
        return !m_padInUse;
    case TouchMode::Always:
        return true;
    case TouchMode::Never:
        return false;
    case TouchMode::Auto:
        // With a key first used at 10 s after a touch, this holds until just before 14 s.
        return m_touchInUse && (!m_otherSinceTouch || now - m_otherUsedAt < kAutoHideSeconds);
    }
    return true;
}

} // namespace sl
