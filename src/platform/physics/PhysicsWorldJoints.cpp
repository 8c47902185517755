// Hinges: a revolute joint between the body on the hinge's object and its connected body (or
// the world), rebuilt whenever the hinge's settings or either body change.

#include "platform/math/Angle.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

#include <box2d/box2d.h>

namespace sl {
using namespace physics;

namespace {

bool Live(const Component& c) {
    return !c.IsDestroyPending() && c.gameObject().ActiveInHierarchy();
}

bool SameHandle(const PhysicsHandle& a, const PhysicsHandle& b) {
    return a.world == b.world && a.slot == b.slot && a.generation == b.generation;
}

} // namespace

void PhysicsWorld::Impl::DestroyJointsOn(uint32_t bodySlot) {
    for (uint32_t i = 0; i < joints.Size(); ++i) {
        if (!joints.Used(i) || !joints[i].joint) continue;
        JointRecord& rec = joints[i];
        const bool onBody = (rec.bodyA.slot == bodySlot && !rec.bodyA.IsEmpty()) ||
                            (rec.bodyB.slot == bodySlot && !rec.bodyB.IsEmpty());
        if (!onBody) continue;
        world->DestroyJoint(rec.joint);
        rec.joint = nullptr;
        MovesUnknown();
    }
}

static void BuildHinge(PhysicsWorld::Impl& w, JointRecord& rec, HingeJoint2D& hinge,
                       BodyRecord& own, BodyRecord* connected) {
    b2Body* other = connected ? connected->body : w.Anchor();
    const Vec2 anchor = hinge.Anchor();
    if (hinge.AutoConfigureConnectedAnchor()) {
        const b2Vec2 at = own.body->GetWorldPoint(b2Vec2(anchor.x / kUnits, anchor.y / kUnits));
        const b2Vec2 local = other->GetLocalPoint(at);
        hinge.StoreConfiguredAnchor({local.x * kUnits, local.y * kUnits});
    }
    const Vec2 connectedAnchor = hinge.ConnectedAnchor();
    b2RevoluteJointDef def;
    def.bodyA = other;
    def.bodyB = own.body;
    def.localAnchorA.Set(connectedAnchor.x / kUnits, connectedAnchor.y / kUnits);
    def.localAnchorB.Set(anchor.x / kUnits, anchor.y / kUnits);
    def.referenceAngle = own.body->GetAngle() - other->GetAngle();
    def.collideConnected = hinge.EnableCollision();
    def.enableLimit = hinge.UseLimits();
    def.lowerAngle = Radians(hinge.LowerAngle());
    def.upperAngle = Radians(hinge.UpperAngle());
    rec.joint = w.world->CreateJoint(&def);
    own.body->SetAwake(true);
    w.MovesUnknown();
}

// Every hinge, in the scene's order. The sync calls this when a hinge joined or changed, an
// object's activity changed, or a body came or went (the ends' handles); otherwise no hinge
// can have changed.
void PhysicsWorld::Impl::SyncJoints() {
    hingesChanged = false;
    hingesBodiesEpoch = bodiesEpoch;
    for (Component* comp : scene.Registry(HingeJoint2D::StaticType())) {
        auto& hinge = static_cast<HingeJoint2D&>(*comp);
        if (!hinge.Handle().IsEmpty() && hinge.Handle().world != id) continue;
        JointRecord* rec = Joint(hinge.Handle());
        if (!Live(hinge) || !hinge.Enabled()) {
            if (rec) ReleaseJoint(hinge.Handle());
            continue;
        }
        if (!rec) {
            JointRecord fresh;
            fresh.component = Ref<HingeJoint2D>(hinge);
            const uint32_t slot = joints.Add(std::move(fresh));
            hinge.Handle() = HandleOf(slot, joints.Generation(slot));
            rec = &joints[slot];
        }
        // Both ends must be bodies in this world; a connected body that is gone leaves the
        // hinge fixed to the world.
        const Rigidbody2D* ownBody = hinge.GetComponent<Rigidbody2D>();
        BodyRecord* own = ownBody ? Body(ownBody->Handle()) : nullptr;
        const Rigidbody2D* other = hinge.ConnectedBody();
        BodyRecord* connected = other ? Body(other->Handle()) : nullptr;
        const PhysicsHandle a = own ? ownBody->Handle() : PhysicsHandle{};
        const PhysicsHandle b = connected ? other->Handle() : PhysicsHandle{};
        if (rec->joint && rec->version == hinge.Version() && SameHandle(rec->bodyA, a) &&
            SameHandle(rec->bodyB, b))
            continue;
        if (rec->joint) {
            world->DestroyJoint(rec->joint);
            MovesUnknown();
        }
        rec->joint = nullptr;
        rec->bodyA = a;
        rec->bodyB = b;
        rec->version = hinge.Version();
        if (!own || (other && !connected)) continue;
        BuildHinge(*this, *rec, hinge, *own, connected);
    }
}

void PhysicsWorld::Impl::ReleaseJoint(PhysicsHandle h) {
    JointRecord* rec = Joint(h);
    if (!rec) return;
    if (rec->joint) {
        world->DestroyJoint(rec->joint);
        MovesUnknown();
    }
    if (HingeJoint2D* hinge = rec->component.Get()) hinge->Handle().Reset();
    joints.Remove(h.slot);
}

} // namespace sl
