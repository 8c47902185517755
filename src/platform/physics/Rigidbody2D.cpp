/*
 * Keeps the body's settings in component fields and passes changes on to the Box2D body once the
 * physics world holds one. Setters store their value first, then look the body up through Change,
 * which also lists it for the next write-back. Getters of simulated state use Find, which lists
 * nothing, and fall back to the component or its transform while there is no body. Lengths are
 * divided by kUnits on the way in and multiplied on the way out; angles change between degrees and
 * radians.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/math/Angle.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"

#include <box2d/box2d.h>

namespace sl {
using namespace physics;

namespace {

// The world can be set while rec is null, so test the Bound itself before using either pointer.
struct Bound {
    PhysicsWorld::Impl* world = nullptr;
    BodyRecord* rec = nullptr;
    explicit operator bool() const { return rec != nullptr; }
};

Bound Find(const Rigidbody2D& rb, const PhysicsHandle& h) {
    PhysicsWorld::Impl* world = PhysicsWorld::Find(rb, h.world);
    return {world, world ? world->Body(h) : nullptr};
}

// The body of a component about to be changed, which may then move at the next step: every
// change through the component may wake or push it.
Bound Change(const Rigidbody2D& rb, const PhysicsHandle& h) {
    const Bound b = Find(rb, h);
    // A body asleep at the last write-back is no longer listed; without this its object could keep
    // the old placement after the change.
    if (b) b.world->MayMove(h.slot);
    return b;
}

b2Vec2 ToMetres(Vec2 v) {
    return {v.x / kUnits, v.y / kUnits};
}

} // namespace

void FieldCodec<RigidbodyType2D>::Read(const DataNode& n, RigidbodyType2D& v, LoadContext& ctx) {
    if (!n.IsString()) {
        const int i = n.AsInt(ctx);
        if (i < 0 || i > 2) ctx.Fail("body type must be 0, 1 or 2");
        v = static_cast<RigidbodyType2D>(i);
        return;
    }
    // Names must match exactly, case included: "dynamic" fails.
    const std::string s = n.AsString(ctx);
    if (s == "Dynamic")
        v = RigidbodyType2D::Dynamic;
    else if (s == "Kinematic")
        v = RigidbodyType2D::Kinematic;
    else if (s == "Static")
        v = RigidbodyType2D::Static;
    else
        ctx.Fail("unknown body type \"" + s + "\"");
}

Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld::Impl* world = PhysicsWorld::Find(*this, m_handle.world))
        world->ReleaseBody(m_handle);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (m_bodyType == type) return;
    m_bodyType = type;
    if (Bound b = Change(*this, m_handle)) b.world->SetBodyType(*b.rec, *this);
}

Vec2 Rigidbody2D::Velocity() const {
    const Bound b = Find(*this, m_handle);
    // Without a body the stored value is the answer; with one, m_velocity is just the last value
    // set and Box2D's is current.
    if (!b) return m_velocity;
    const b2Vec2 v = b.rec->body->GetLinearVelocity();
    return {v.x * kUnits, v.y * kUnits};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    m_velocity = velocity;
    if (Bound b = Change(*this, m_handle)) b.rec->body->SetLinearVelocity(ToMetres(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    const Bound b = Find(*this, m_handle);
    return b ? Degrees(b.rec->body->GetAngularVelocity()) : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // Box2D's fixed rotation only drops the inertia: a spin set directly would still turn it.
    if (m_constraints & kFreezeRotation) degreesPerSecond = 0;
    // The zero is stored too, so no spin is reported while there is no body.
    m_angularVelocity = degreesPerSecond;
    if (Bound b = Change(*this, m_handle))
        b.rec->body->SetAngularVelocity(Radians(degreesPerSecond));
}

void Rigidbody2D::SetGravityScale(float scale) {
    m_gravityScale = scale;
    if (Bound b = Change(*this, m_handle)) b.rec->body->SetGravityScale(scale);
}

void Rigidbody2D::SetConstraints(int flags) {
    // Bits outside the three flags are dropped: 12 & 7 leaves 4, rotation alone.
    m_constraints = flags & kFreezeAll;
    if (Bound b = Change(*this, m_handle)) {
        b.world->RebuildFreeze(*b.rec, *this);
        b.world->UpdateMasses();
    }
    // Must follow the store to m_constraints, which SetAngularVelocity reads. It clears a spin the
    // body already had.
    if (m_constraints & kFreezeRotation) SetAngularVelocity(0);
}

float Rigidbody2D::Mass() const {
    const Bound b = Find(*this, m_handle);
    // Box2D reports zero mass for static and kinematic bodies, so those give the setting instead.
    return b && b.rec->body->GetType() == b2_dynamicBody ? b.rec->body->GetMass() : m_mass;
}

void Rigidbody2D::SetMass(float mass) {
    m_mass = mass;
    if (Bound b = Change(*this, m_handle)) b.world->ApplyMass(*b.rec, *this);
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    m_useAutoMass = on;
    if (Bound b = Change(*this, m_handle)) b.world->ApplyMass(*b.rec, *this);
}

void Rigidbody2D::SetDrag(float drag) {
    m_drag = drag;
    if (Bound b = Change(*this, m_handle)) b.rec->body->SetLinearDamping(drag);
}

Vec2 Rigidbody2D::Position() const {
    const Bound b = Find(*this, m_handle);
    if (!b) return transform().Position().XY();
    const b2Vec2 p = b.rec->body->GetPosition();
    return {p.x * kUnits, p.y * kUnits};
}

bool Rigidbody2D::IsSleeping() const {
    const Bound b = Find(*this, m_handle);
    // A component without a body counts as awake.
    return b && !b.rec->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (Bound b = Change(*this, m_handle)) b.rec->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities of a body put to sleep, while m_velocity keeps the last
    // value set.
    if (Bound b = Change(*this, m_handle)) b.rec->body->SetAwake(false);
}

} // namespace sl
