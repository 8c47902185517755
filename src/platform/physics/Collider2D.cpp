/*
 * Ties a collider to the physics world: edits raise a version and are announced, and destruction
 * gives the shape back.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace sl {

Collider2D::~Collider2D() {
    // Find can yield null, and then there is nothing to release.
    if (PhysicsWorld::Impl* world = PhysicsWorld::Find(*this, m_handle.world))
        world->ReleaseCollider(m_handle);
}

void Collider2D::Touch() {
    ++m_shapeVersion;
    gameObject().GetScene().AnnounceChange(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>();
}

} // namespace sl
