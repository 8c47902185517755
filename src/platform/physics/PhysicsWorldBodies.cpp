// The world's rigid bodies: taking them in, following the game's moves, freezing axes and
// mass. Writing the simulated placements back is in WorldWriteBack.cpp.

#include "platform/math/Angle.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace sl {
using namespace physics;

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

bool Live(const Component& c) {
    return !c.IsDestroyPending() && c.gameObject().ActiveInHierarchy();
}

} // namespace

void PhysicsWorld::Impl::SyncBodies() {
    QueueMoved();
    TakeQueued(queuedBodies, taken);
    for (Component* c : taken)
        SyncBody(static_cast<Rigidbody2D&>(*c));
}

void PhysicsWorld::Impl::SyncBody(Rigidbody2D& rb) {
    BodyRecord* rec = Body(rb.Handle());
    if (!Live(rb)) {
        if (rec) ReleaseBody(rb.Handle());
    } else if (!rec) {
        CreateBody(rb);
    } else {
        SyncBodyPose(*rec, rb);
    }
}

void PhysicsWorld::Impl::CreateBody(Rigidbody2D& rb) {
    const Pose pose = WorldPose(rb.gameObject());
    b2BodyDef def;
    def.type = ToB2(rb.BodyType());
    def.position.Set(pose.position.x / kUnits, pose.position.y / kUnits);
    def.angle = Radians(pose.angle);
    const Vec2 v = rb.Velocity();
    def.linearVelocity.Set(v.x / kUnits, v.y / kUnits);
    def.angularVelocity = Radians(rb.AngularVelocity());
    def.gravityScale = rb.GravityScale();
    def.linearDamping = rb.Drag();
    def.angularDamping = rb.AngularDrag();
    def.fixedRotation = (rb.Constraints() & kFreezeRotation) != 0;

    const ObjectId object = rb.gameObject().Id();
    BodyRecord rec;
    rec.component = Ref<Rigidbody2D>(rb);
    rec.object = object;
    rec.body = world->CreateBody(&def);
    rec.seen = pose;
    rec.seenVersion = ChainVersion(rb.gameObject());
    rec.written = {def.position.x, def.position.y};
    rec.writtenAngle = def.angle;
    const uint32_t slot = bodies.Add(std::move(rec));
    MarkMass(slot);
    bodies[slot].body->GetUserData().pointer = slot + 1;
    rb.Handle() = HandleOf(slot, bodies.Generation(slot));
    if (bodyOfObject.size() <= object.index) bodyOfObject.resize(object.index + 1u, 0);
    bodyOfObject[object.index] = slot + 1;
    RebuildFreeze(bodies[slot], rb);
    writeOrderDirty = true;
    ++bodiesEpoch;
    // The colliders below now belong to it.
    QueueSubtree(rb.gameObject());
}

void PhysicsWorld::Impl::SyncBodyPose(BodyRecord& rec, Rigidbody2D& rb) {
    // Untouched transforms up the chain: the pose is as seen (a body left asleep, or one
    // whose own write-back was the last change).
    const GameObject& object = rb.gameObject();
    const uint64_t version = ChainVersion(object);
    if (version == rec.seenVersion) return;
    rec.seenVersion = version;
    const Pose pose = WorldPose(object);
    if (pose.depth != rec.seen.depth) writeOrderDirty = true;
    const bool moved = !pose.SamePlace(rec.seen);
    rec.seen = pose;
    if (!moved) return;
    // The game moved the object: the body follows, wakes, and a frozen axis re-anchors.
    const b2Vec2 p(pose.position.x / kUnits, pose.position.y / kUnits);
    const float angle = Radians(pose.angle);
    rec.body->SetTransform(p, angle);
    rec.body->SetAwake(true);
    MayMove(static_cast<uint32_t>(rec.body->GetUserData().pointer - 1));
    // A contact its shapes left is dropped in the step, which wakes the body on its other
    // side, and no contact is then left to find that body by.
    for (const b2ContactEdge* e = rec.body->GetContactList(); e; e = e->next)
        if (const uintptr_t tag = e->other->GetUserData().pointer; tag != 0)
            MayMove(static_cast<uint32_t>(tag - 1));
    rec.written = {p.x, p.y};
    rec.writtenAngle = angle;
    if (rec.freeze) RebuildFreeze(rec, rb);
}

void PhysicsWorld::Impl::ReleaseBody(PhysicsHandle h) {
    BodyRecord* rec = Body(h);
    if (!rec) return;
    DestroyJointsOn(h.slot);
    if (rec->freeze) world->DestroyJoint(rec->freeze);
    // Its colliders' fixtures go with the body; they join another body at the next sync.
    for (const uint32_t slot : rec->colliders) {
        ColliderRecord& c = colliders[slot];
        c.fixtures.clear();
        c.built = false;
        c.body = -1;
        if (Collider2D* collider = c.component.Get()) Queue(*collider);
    }
    rec->colliders.clear();
    world->DestroyBody(rec->body);
    if (rec->object.index < bodyOfObject.size()) bodyOfObject[rec->object.index] = 0;
    if (Rigidbody2D* rb = rec->component.Get()) rb->Handle().Reset();
    bodies.Remove(h.slot);
    writeOrderDirty = true;
    ++bodiesEpoch;
}

void PhysicsWorld::Impl::RebuildFreeze(BodyRecord& rec, const Rigidbody2D& rb) {
    const auto slot = static_cast<uint32_t>(rec.body->GetUserData().pointer - 1);
    if (rec.freeze) {
        world->DestroyJoint(rec.freeze); // which wakes the body
        rec.freeze = nullptr;
        MayMove(slot);
    }
    const int flags = rb.Constraints();
    const bool fixedRotation = (flags & kFreezeRotation) != 0;
    if (rec.body->IsFixedRotation() != fixedRotation) {
        rec.body->SetFixedRotation(fixedRotation);
        MarkMass(slot);
    }
    if (rec.body->GetType() != b2_dynamicBody) return;
    const bool fx = (flags & kFreezePositionX) != 0, fy = (flags & kFreezePositionY) != 0;
    const b2Vec2 at = rec.body->GetPosition();
    if (fx && fy) {
        b2RevoluteJointDef def;
        def.Initialize(Anchor(), rec.body, at);
        rec.freeze = world->CreateJoint(&def);
    } else if (fx || fy) {
        // A point-on-line joint holds the other axis and leaves rotation to the flags.
        b2WheelJointDef def;
        def.Initialize(Anchor(), rec.body, at, fx ? b2Vec2(0, 1) : b2Vec2(1, 0));
        rec.freeze = world->CreateJoint(&def);
    }
}

// The mass of a body's boxes at their authored size: their fixtures are built a skin smaller
// (see WorldColliders.cpp), which would make the body lighter and easier to turn. The boxes
// are found through the body's own fixtures and summed in the order of their slots, so the
// cost follows the body's size, not the world's, and the sums come out the same every time.
b2MassData PhysicsWorld::Impl::AuthoredMass(const BodyRecord& rec) {
    std::vector<uint32_t>& slots = massSlots;
    slots.clear();
    for (b2Fixture* f = rec.body->GetFixtureList(); f; f = f->GetNext())
        if (const uintptr_t tag = f->GetUserData().pointer; tag != 0)
            slots.push_back(static_cast<uint32_t>(tag - 1));
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    b2MassData sum{};
    sum.center.SetZero(); // b2Vec2 leaves itself unset
    b2Vec2 moment(0, 0);
    for (const uint32_t slot : slots) {
        const ColliderRecord& c = colliders[slot];
        if (c.fixtures.empty() || c.tilemap) continue;
        b2Vec2 points[4];
        for (size_t k = 0; k < 4; ++k)
            points[k].Set(c.localBox.v[k].x / kUnits, c.localBox.v[k].y / kUnits);
        b2PolygonShape shape;
        shape.Set(points, 4);
        b2MassData md;
        shape.ComputeMass(&md, c.fixtures.front()->GetDensity());
        sum.mass += md.mass;
        moment += md.mass * md.center;
        sum.I += md.I; // about the body's origin, as Box2D sums them
    }
    if (sum.mass > 0) sum.center = (1.0f / sum.mass) * moment;
    return sum;
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord& rec, const Rigidbody2D& rb) {
    rec.massDirty = false;
    rec.body->ResetMassData();
    if (rec.body->GetType() != b2_dynamicBody) return;
    b2MassData md = AuthoredMass(rec);
    rec.body->SetMassData(&md);
    if (rb.UseAutoMass()) return;
    rec.body->GetMassData(&md);
    const float mass = rb.MassSetting() > 0 ? rb.MassSetting() : 1e-4f;
    if (md.mass > 0) {
        md.I *= mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass;
    rec.body->SetMassData(&md);
}

void PhysicsWorld::Impl::SetBodyType(BodyRecord& rec, const Rigidbody2D& rb) {
    rec.body->SetType(ToB2(rb.BodyType()));
    MovesUnknown();
    // Box2D drops the body's contacts and would find them again only after the next step,
    // untouched: a false exit and re-enter. Moving the body in place has them found and
    // updated within the next step.
    rec.body->SetTransform(rec.body->GetPosition(), rec.body->GetAngle());
    RebuildFreeze(rec, rb);
    ApplyMass(rec, rb);
}

void PhysicsWorld::Impl::UpdateMasses() {
    std::sort(massQueue.begin(), massQueue.end());
    for (const uint32_t slot : massQueue)
        if (bodies.Used(slot) && bodies[slot].massDirty)
            if (const Rigidbody2D* rb = bodies[slot].component.Get()) ApplyMass(bodies[slot], *rb);
    massQueue.clear();
}

} // namespace sl
