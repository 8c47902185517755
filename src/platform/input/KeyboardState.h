#pragma once
// Which keys are held, and which went down or up this frame, built from key events (pushed
// events do not reach SDL's own keyboard state, and key repeat is not a press). A key pressed
// and let go between two frames reads held for the frame that saw both, and up the next, so a
// quick tap is still one press.

#include "platform/input/Key.h"

#include <bitset>

namespace sl {

class KeyboardState {
public:
    void Press(Key key);
    void Release(Key key);
    /// Releases every key at once (the window lost focus).
    void ReleaseAll();
    /// Holds exactly `held`, as presses and releases against what is held now, taking effect
    /// at once (a replayed frame).
    void Hold(const std::bitset<kKeyCount>& held);
    /// Starts a new frame: what went down or up is forgotten, and the keys tapped in the last
    /// frame go up.
    void BeginFrame();

    bool IsDown(Key key) const { return m_held[Index(key)]; }
    bool WentDown(Key key) const { return m_down[Index(key)]; }
    bool WentUp(Key key) const { return m_up[Index(key)]; }
    /// -1 with Left or A held, +1 with Right or D, 0 for both or neither.
    float HorizontalAxis() const;

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    std::bitset<kKeyCount> m_held, m_down, m_up;
    std::bitset<kKeyCount> m_tapped; // went down and up this frame: up at the next one
};

} // namespace sl
