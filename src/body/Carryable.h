#pragma once
// A loose object that the body picks up by touching it with a block; it then rides on the
// top of the block's upward run until it is dropped or fills a CarryTarget of its type.

#include "audio/AudioCue.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

class Carryable : public Behaviour {
    SL_COMPONENT(Carryable, Behaviour)
public:
    static void Describe(TypeBuilder<Carryable>& b);

    const std::string& GetTypeId() const { return m_typeId; }
    /// World width and height of the first sprite renderer's bounds on or below the object.
    Vec2 GetSize() const;
    /// How far the first sprite's bottom edge lies below the object's origin, in world units:
    /// half the height for a centred sprite, 0 for one that stands on its origin.
    float GetHeightBelowOrigin() const;
    bool IsCarrying() const { return m_carrying; }
    void OnPickup();
    void OnDrop();
    Ref<AudioCue> GetDropSound() const { return m_soundDrop; }
    Rigidbody2D* GetRigidBody() const { return m_rigidBody.Get(); }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider2D& other) override;

    // Level data.
    std::string m_typeId;
    Ref<Collider2D> m_triggerCollision;
    Ref<AudioCue> m_soundPickUp;
    Ref<AudioCue> m_soundDrop;

    static constexpr const char* PICKUP_STATE = "Pickup";

private:
    Ref<Animator> m_animator;
    Ref<Rigidbody2D> m_rigidBody;
    bool m_carrying = false;
    bool m_everPickedUp = false;
    float m_blockPickupTimer = 0;
};

} // namespace sl
