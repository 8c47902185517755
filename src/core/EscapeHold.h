#pragma once
// Quitting by holding Escape: the count runs while the key is down (in real time while the game
// is paused, when the scaled time stands still), the hint shows while it is held, and the game
// quits once it has been held longer than kQuitAfter.

#include "platform/scene/GameObject.h"

namespace sl {

class EscapeHold {
public:
    /// Escape must be held longer than this (seconds) to quit.
    static constexpr float kQuitAfter = 1.5f;

    /// One frame's step; `hint` (if set) is shown exactly while Escape is held.
    void Update(const Ref<GameObject>& hint);
    float HeldFor() const { return m_heldFor; }

private:
    float m_heldFor = 0;
};

} // namespace sl
