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

/// The hold as a component of its own, for a scene without the HUD (the title): the pause
/// leaves it running, so the hold quits from a paused title too.
class EscapeQuit : public Behaviour {
    SL_COMPONENT(EscapeQuit, Behaviour)
public:
    static void Describe(TypeBuilder<EscapeQuit>& b);
    void Update() override { m_hold.Update(m_hint); }
    float HeldFor() const { return m_hold.HeldFor(); }

    // Level data.
    Ref<GameObject> m_hint;

private:
    EscapeHold m_hold;
};

} // namespace sl
