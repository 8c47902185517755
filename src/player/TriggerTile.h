#pragma once
// A trigger area of a level (hazard, goal, lotion pickup): when the player enters it, it sends
// its message by name to the player's root object, may spawn an effect and may remove itself.

#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

class TriggerTile : public Behaviour {
    SL_COMPONENT(TriggerTile, Behaviour)
public:
    static void Describe(TypeBuilder<TriggerTile>& b);

    void OnTriggerEnter(Collider2D& other) override;

    // Level data.
    std::string m_triggerMessage;
    std::string m_messageString;
    float m_messageFloat = 0;
    bool m_destroyOnTrigger = false;
    bool m_hitFeet = false;
    bool m_dinerTriggers = false;
    bool m_triggerEffectAtTriggerer = false;
    Ref<GameObject> m_triggerEffect;

private:
    bool IsTriggeredBy(const Collider2D& other) const;
    void SendToPlayer() const;
    void SpawnEffect(const GameObject& triggerer) const;
};

} // namespace sl
