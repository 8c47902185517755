#include "platform/physics/HingeJoint2D.h"

#include "platform/math/Angle.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <box2d/box2d.h>

namespace sl {

HingeJoint2D::~HingeJoint2D() {
    if (PhysicsWorld::Impl* world = PhysicsWorld::Find(m_handle.world))
        world->ReleaseJoint(m_handle);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    Change(m_connectedBody, Ref<Rigidbody2D>(body));
}

void HingeJoint2D::SetLimits(bool use, float lowerDegrees, float upperDegrees) {
    Change(m_useLimits, use);
    Change(m_lowerAngle, lowerDegrees);
    Change(m_upperAngle, upperDegrees);
}

float HingeJoint2D::JointAngle() const {
    PhysicsWorld::Impl* world = PhysicsWorld::Find(m_handle.world);
    const physics::JointRecord* rec = world ? world->Joint(m_handle) : nullptr;
    if (!rec || !rec->joint) return 0;
    return Degrees(static_cast<const b2RevoluteJoint*>(rec->joint)->GetJointAngle());
}

} // namespace sl
