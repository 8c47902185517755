#pragma once
// The Escape hold as a component of its own, for a scene without the HUD (the title): the
// pause leaves it running, so the hold quits from a paused title too.

#include "core/EscapeHold.h"
#include "platform/scene/GameObject.h"

namespace sl {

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
