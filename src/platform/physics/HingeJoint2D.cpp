/*
 * Holds a hinge's settings, while the joint itself lives in the physics world and is reached
 * through m_handle. Setters that alter a value raise the version and announce the change to the
 * scene. The angle is read back from the built joint.
 */
#include "platform/physics/HingeJoint2D.h"

#include "platform/math/Angle.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <box2d/box2d.h>

namespace sl {

void HingeJoint2D::Describe(TypeBuilder<HingeJoint2D>& b) {
    using namespace physics;
    b.Field("enabled", &HingeJoint2D::m_enabled)
        .Field("connectedBody", &HingeJoint2D::m_connectedBody)
        .Field("anchor", &HingeJoint2D::m_anchor, {-kMaxCoordinate, kMaxCoordinate})
        .Field("connectedAnchor", &HingeJoint2D::m_connectedAnchor,
               {-kMaxCoordinate, kMaxCoordinate})
        .Field("autoConfigureConnectedAnchor", &HingeJoint2D::m_autoConfigure)
        .Field("enableCollision", &HingeJoint2D::m_enableCollision)
        .Field("useLimits", &HingeJoint2D::m_useLimits)
        .Field("lowerAngle", &HingeJoint2D::m_lowerAngle, {-kMaxAngle, kMaxAngle})
        .Field("upperAngle", &HingeJoint2D::m_upperAngle, {-kMaxAngle, kMaxAngle})
        .Check([](const HingeJoint2D& hinge, LoadContext& ctx) {
            const Rigidbody2D* own = hinge.GetComponent<Rigidbody2D>();
            // The test for own keeps a hinge with neither body from being reported as joined to
            // itself.
            if (own && hinge.m_connectedBody.Get() == own) {
                FieldScope field(ctx, "connectedBody");
                ctx.Fail("is the hinge's own body; a hinge joins two different bodies");
            }
            // Equal limits pass.
            if (hinge.m_lowerAngle > hinge.m_upperAngle) {
                FieldScope field(ctx, "lowerAngle");
                ctx.Fail("is above upperAngle");
            }
        });
}

HingeJoint2D::~HingeJoint2D() {
    // The world holds the joint's record, so it must be the one to drop it.
    if (PhysicsWorld::Impl* world = PhysicsWorld::Find(*this, m_handle.world))
        world->ReleaseJoint(m_handle);
}

void HingeJoint2D::Changed() {
    ++m_version;
    gameObject().GetScene().AnnounceChange(*this);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    // Wrapped in a Ref first because Change needs both arguments to be of one type.
    Change(m_connectedBody, Ref<Rigidbody2D>(body));
}

void HingeJoint2D::SetLimits(bool use, float lowerDegrees, float upperDegrees) {
    // Each value is compared on its own, so one call can raise the version up to three times, or
    // not at all.
    Change(m_useLimits, use);
    Change(m_lowerAngle, lowerDegrees);
    Change(m_upperAngle, upperDegrees);
}

float HingeJoint2D::JointAngle() const {
    PhysicsWorld::Impl* world = PhysicsWorld::Find(*this, m_handle.world);
    const physics::JointRecord* rec = world ? world->Joint(m_handle) : nullptr;
    // A record may exist without a joint, which also reads as 0.
    if (!rec || !rec->joint) return 0;
    // The cast relies on the record holding a revolute joint; Box2D gives its angle in radians.
    return Degrees(static_cast<const b2RevoluteJoint*>(rec->joint)->GetJointAngle());
}

} // namespace sl
