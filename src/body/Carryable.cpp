/*
 * Moves an object between lying loose, with a rigid body and an enabled trigger, and being
 * carried, with neither. Touching a block that carries nothing starts the carrying through that
 * block; OnPickup and OnDrop then switch the physics parts and the carrying flag together.
 */
#include "body/Carryable.h"

#include "audio/SystemAudio.h"
#include "body/BodyBlock.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Clock.h"

namespace sl {

void Carryable::Describe(TypeBuilder<Carryable>& b) {
    b.Field("m_typeId", &Carryable::m_typeId)
        .Field("m_triggerCollision", &Carryable::m_triggerCollision)
        .Field("m_soundPickUp", &Carryable::m_soundPickUp)
        .Field("m_soundDrop", &Carryable::m_soundDrop);
}

void Carryable::Awake() {
    m_animator = GetComponent<Animator>();
    m_rigidBody = GetComponent<Rigidbody2D>();
}

void Carryable::Update() {
    if (m_blockPickupTimer > 0) m_blockPickupTimer -= Time::deltaTime();
}

Vec2 Carryable::GetSize() const {
    const auto* sprite = GetComponentInChildren<SpriteRenderer>(true);
    if (!sprite) return {};
    const Rect bounds = sprite->Bounds();
    return {bounds.width, bounds.height};
}

// With the origin at y 2 and the sprite's bottom edge at 1.5 the result is 0.5; it is negative
// when the sprite floats above the origin.
float Carryable::GetHeightBelowOrigin() const {
    const auto* sprite = GetComponentInChildren<SpriteRenderer>(true);
    if (!sprite) return 0;
    return transform().Position().y - sprite->Bounds().y;
}

void Carryable::OnTriggerEnter(Collider2D& other) {
    if (m_carrying || m_blockPickupTimer > 0) return;
    BodyBlock* block = other.gameObject().GetComponent<BodyBlock>();
    if (block && !block->IsCarrying()) block->StartCarrying(*this);
}

void Carryable::OnPickup() {
    // Hand-overs between blocks pick up again: only the first pickup of an object sounds.
    if (!m_carrying && !m_everPickedUp) SystemAudio::Play(m_soundPickUp);
    if (Animator* animator = m_animator.Get()) animator->Play(PICKUP_STATE);
    // Set after the sound check above, which needs the old values. The second flag is not cleared
    // on a drop, so a later pickup stays silent.
    m_carrying = true;
    m_everPickedUp = true;
    if (Rigidbody2D* body = m_rigidBody.Get()) gameObject().GetScene().Destroy(*body);
    // Cleared here so that GetRigidBody gives null from now on, without depending on when the
    // destroyed component goes away.
    m_rigidBody.Reset();
    if (Collider2D* trigger = m_triggerCollision.Get()) trigger->SetEnabled(false);
}

void Carryable::OnDrop() {
    transform().SetParent(nullptr, true);
    m_carrying = false;
    if (Collider2D* trigger = m_triggerCollision.Get()) trigger->SetEnabled(true);
    // A dropped object may only fall or rise, without turning.
    Rigidbody2D& body = gameObject().AddComponent<Rigidbody2D>();
    // Adds to the constraints the new body already has instead of replacing them.
    body.SetConstraints(body.Constraints() | kFreezePositionX | kFreezeRotation);
    m_rigidBody = &body;
}

} // namespace sl
