/*
 * Registers the four concrete physics component types in one call; the colliders' shared base,
 * Collider2D, is not registered here, only its two box and tilemap forms.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TilemapCollider2D.h"

namespace sl {

void RegisterPhysicsTypes() {
    TypeInfo::Register(Rigidbody2D::StaticType());
    TypeInfo::Register(BoxCollider2D::StaticType());
    TypeInfo::Register(TilemapCollider2D::StaticType());
    TypeInfo::Register(HingeJoint2D::StaticType());
}

} // namespace sl
