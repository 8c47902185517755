#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/scene/Scene.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace sl {
namespace {

// Each Box2D world gets a number of its own, so a handle of a world that was reset or ended
// matches no later one. Unique across the process (every engine's worlds), so it is one
// counter for all, safe from any thread; it numbers worlds and changes nothing in them.
std::atomic<uint32_t> g_nextWorldId{1};

} // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o, uint32_t worldId)
    : owner(o), scene(o.GetScene()), settings(o.Settings()), id(worldId),
      world(std::make_unique<b2World>(
          b2Vec2(settings.gravity.x / physics::kUnits, settings.gravity.y / physics::kUnits))) {
    b2BodyDef def;
    ground = world->CreateBody(&def);
    triggerContacts = std::make_unique<physics::TriggerContacts>(*this);
    world->SetContactListener(triggerContacts.get());
    // Everything already in the scene joins at the first sync; later changes are announced.
    for (const TypeInfo* type : {&Rigidbody2D::StaticType(), &Collider2D::StaticType()})
        for (Component* c : scene.Registry(*type))
            ComponentAdded(*c);
    scene.AddObserver(*this);
}

PhysicsWorld::Impl::~Impl() {
    scene.RemoveObserver(*this);
    world->SetContactListener(nullptr);
}

b2Body* PhysicsWorld::Impl::Anchor() {
    if (!anchor) {
        b2BodyDef def;
        anchor = world->CreateBody(&def);
    }
    return anchor;
}

// Each part is called only when something was announced for it: a world standing still pays
// for these tests alone.
void PhysicsWorld::Impl::Sync() {
    if (!movedObjects.empty() || !writtenMoves.empty() || !queuedBodies.empty()) SyncBodies();
    if (!queuedColliders.empty()) SyncColliders();
    // No collider's placement is out of date now (see SyncColliders).
    placedThrough = Transform::LatestVersion();
    placedBodiesEpoch = bodiesEpoch;
    if (!massQueue.empty()) UpdateMasses();
    if (hingesChanged || hingesBodiesEpoch != bodiesEpoch) SyncJoints();
}

void PhysicsWorld::Impl::Step(float dt) {
    Sync();
    box2dStepMicros = 0;
    if (dt > 0) {
        // Box2D's own profile counts whole microseconds, too coarse for a step of a few.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = timeBox2D ? Clock::now() : Clock::time_point{};
        world->Step(dt, settings.velocityIterations, settings.positionIterations);
        if (timeBox2D)
            box2dStepMicros =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    // No body can have moved unless one may have been awake or Box2D chose whom to wake.
    if (!mayMove.empty() || movesUnknown || writeOrderDirty || dt >= b2_timeToSleep) WriteBack(dt);
    if (!triggerContacts->Touching().empty() || !touching.empty()) UpdateTriggers();
}

PhysicsWorld::PhysicsWorld(Scene& scene, PhysicsSettings settings)
    : m_scene(scene), m_settings(std::move(settings)) {
    m_impl = std::make_unique<Impl>(*this, g_nextWorldId++);
    m_scene.GetServices().Set(this);
}

PhysicsWorld::~PhysicsWorld() {
    m_scene.GetServices().Withdraw(this);
    ForgetComponents();
}

void PhysicsWorld::Reset() {
    const bool timed = m_impl->timeBox2D;
    ForgetComponents();
    m_impl.reset();
    m_impl = std::make_unique<Impl>(*this, g_nextWorldId++);
    m_impl->timeBox2D = timed;
}

void PhysicsWorld::ForgetComponents() {
    // Components that outlive the world forget it.
    for (uint32_t i = 0; i < m_impl->bodies.Size(); ++i)
        if (m_impl->bodies.Used(i))
            if (Rigidbody2D* rb = m_impl->bodies[i].component.Get()) rb->Handle().Reset();
    for (uint32_t i = 0; i < m_impl->colliders.Size(); ++i)
        if (m_impl->colliders.Used(i))
            if (Collider2D* c = m_impl->colliders[i].component.Get()) c->Handle().Reset();
    for (uint32_t i = 0; i < m_impl->joints.Size(); ++i)
        if (m_impl->joints.Used(i))
            if (HingeJoint2D* j = m_impl->joints[i].component.Get()) j->Handle().Reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    const Scene* scene = Scene::Active();
    return scene ? Of(*scene) : nullptr;
}

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) {
    return scene.GetServices().Get<PhysicsWorld>();
}

PhysicsWorld::Impl* PhysicsWorld::Find(const Component& component, uint32_t worldId) {
    if (worldId == 0) return nullptr;
    PhysicsWorld* world = Of(component.gameObject().GetScene());
    return world && world->m_impl->id == worldId ? world->m_impl.get() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
    m_impl->Step(dt);
}
void PhysicsWorld::Sync() {
    m_impl->Sync();
}

Hit2D PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask) {
    return m_impl->Cast(physics::ConvexPoly::Box(center, size, angle), {0, 0}, layerMask);
}

Hit2D PhysicsWorld::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                            int layerMask) {
    constexpr float kLongest = 1e6f; // an endless cast reaches across any level
    const float len = direction.Length();
    if (!(distance > 0) || len == 0) return OverlapBox(origin, size, angle, layerMask);
    const float reach = std::min(distance, kLongest);
    Hit2D hit = m_impl->Cast(physics::ConvexPoly::Box(origin, size, angle),
                             direction * (reach / len), layerMask);
    hit.distance = hit.fraction * reach;
    return hit;
}

void PhysicsWorld::SetDebugQueries(bool on) {
    m_impl->debugQueries = on;
    if (!on) m_impl->debugShapes.clear();
}

int PhysicsWorld::BodyCount() const {
    return m_impl->world->GetBodyCount();
}

void PhysicsWorld::TimeBox2DSteps(bool on) {
    m_impl->timeBox2D = on;
}

double PhysicsWorld::LastBox2DStepMicros() const {
    return m_impl->box2dStepMicros;
}

int PhysicsWorld::FixtureCount() const {
    int count = 0;
    for (const b2Body* b = m_impl->world->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            ++count;
    return count;
}

} // namespace sl
