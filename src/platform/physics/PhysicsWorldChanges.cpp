// Following the scene: its announcements queue the bodies and colliders that a change concerns,
// and each sync takes the queues in the order the components joined the scene.

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace sl {
using namespace physics;

namespace {

enum class Kind { None, Body, Collider, Hinge };

Kind KindOf(const Component& c) {
    if (c.Type().IsA(Rigidbody2D::StaticType())) return Kind::Body;
    if (c.Type().IsA(Collider2D::StaticType())) return Kind::Collider;
    if (c.Type().IsA(HingeJoint2D::StaticType())) return Kind::Hinge;
    return Kind::None;
}

} // namespace

// The world's constructor also calls this for the bodies and colliders already in the scene, so
// old and new components arrive by one path. Hinges are not queued singly: the flag makes the next
// sync run SyncJoints.
void PhysicsWorld::Impl::ComponentAdded(Component& component) {
    const Kind kind = KindOf(component);
    if (kind == Kind::None) return;
    if (kind == Kind::Hinge) {
        hingesChanged = true;
        return;
    }
    component.gameObject().transform().Watch();
    Queue(component);
}

void PhysicsWorld::Impl::ComponentChanged(Component& component) {
    if (KindOf(component) == Kind::Hinge) hingesChanged = true;
    Queue(component);
}

void PhysicsWorld::Impl::ObjectChanged(GameObject& object) {
    // A hinge's object may be watched by nothing else; activity and destruction are rare.
    hingesChanged = true;
    if (object.transform().WatchedBelow() == 0) return;
    for (const auto& c : object.Components())
        Queue(*c);
}

void PhysicsWorld::Impl::ObjectMoved(GameObject& object) {
    const ObjectId oid = object.Id();
    if (writingBack) {
        // The write-back's own move of a body: the colliders below are shaped in its frame and
        // stay as they are; only the bodies nested below move with it.
        if (writtenMoves.empty() || writtenMoves.back() != oid) writtenMoves.push_back(oid);
        return;
    }
    if (queuedId.size() <= oid.index) queuedId.resize(oid.index + 1u);
    // The whole id is compared, not just its index, so a mark left by an earlier object at a
    // reused index does not hide the new one.
    if (queuedId[oid.index] == oid) return;
    queuedId[oid.index] = oid;
    movedObjects.push_back(oid);
}

// Queues a component at most once until TakeQueued clears its mark. The queue does not record what
// happened: SyncBody and SyncCollider read the component's state at sync time and create, update
// or release accordingly.
void PhysicsWorld::Impl::Queue(Component& component) {
    const Kind kind = KindOf(component);
    if (kind == Kind::None || kind == Kind::Hinge) return;
    const ObjectId cid = component.Id();
    if (queuedId.size() <= cid.index) queuedId.resize(cid.index + 1u);
    if (queuedId[cid.index] == cid) return;
    queuedId[cid.index] = cid;
    (kind == Kind::Body ? queuedBodies : queuedColliders).push_back(cid);
}

// Visits the root unconditionally, then only children with something watched in their subtree. The
// stack is a member reused by each walk, so `visit` must not start another walk: that would clear
// this one's pending objects.
template <class Visit>
void PhysicsWorld::Impl::WalkWatched(const GameObject& root, Visit&& visit) {
    walkStack.clear();
    walkStack.push_back(&root);
    while (!walkStack.empty()) {
        const GameObject& o = *walkStack.back();
        walkStack.pop_back();
        visit(o);
        for (const Transform* child : o.transform().Children())
            if (child->WatchedBelow() != 0) walkStack.push_back(&child->gameObject());
    }
}

void PhysicsWorld::Impl::QueueSubtree(const GameObject& root) {
    WalkWatched(root, [this](const GameObject& o) {
        for (const auto& c : o.Components())
            Queue(*c);
    });
}

void PhysicsWorld::Impl::QueueNestedBodies(const GameObject& root) {
    WalkWatched(root, [this, &root](const GameObject& o) {
        // The root was placed from its own body, so only bodies nested below it need their poses
        // compared again.
        if (&o == &root) return;
        if (const int slot = BodyOf(o); slot >= 0)
            if (Rigidbody2D* rb = bodies[static_cast<uint32_t>(slot)].component.Get()) Queue(*rb);
    });
}

// Has to run before the queues are taken, as it turns moved objects into queued bodies and
// colliders.
void PhysicsWorld::Impl::QueueMoved() {
    // Taken out first: nothing queues a move while the subtrees are walked, but keep it sound.
    for (size_t i = 0; i < movedObjects.size(); ++i) {
        const ObjectId oid = movedObjects[i];
        // Cleared even if the object is gone; a mark left standing would make ObjectMoved ignore
        // its later moves.
        queuedId[oid.index] = {};
        if (auto* object = static_cast<GameObject*>(Object::Lookup(oid)))
            if (object->transform().WatchedBelow() != 0) QueueSubtree(*object);
    }
    movedObjects.clear();
    for (const ObjectId oid : writtenMoves)
        if (auto* object = static_cast<GameObject*>(Object::Lookup(oid)))
            QueueNestedBodies(*object);
    writtenMoves.clear();
}

// Empties the queue before the caller works through `out`, so what that work queues is kept:
// colliders queued by CreateBody are taken later in the same sync, bodies in the next one.
void PhysicsWorld::Impl::TakeQueued(std::vector<ObjectId>& queue, std::vector<Component*>& out) {
    out.clear();
    for (const ObjectId cid : queue) {
        queuedId[cid.index] = {};
        auto* c = static_cast<Component*>(Object::Lookup(cid));
        if (!c) continue;
        const PhysicsHandle& h = KindOf(*c) == Kind::Body ? static_cast<Rigidbody2D*>(c)->Handle()
                                                          : static_cast<Collider2D*>(c)->Handle();
        if (h.IsEmpty() || h.world == id) out.push_back(c); // not another world's
    }
    queue.clear();
    // New records and Box2D bodies are created in this order, so it must not depend on the order
    // of announcements.
    std::sort(out.begin(), out.end(), [](const Component* a, const Component* b) {
        return a->JoinOrder() < b->JoinOrder();
    });
}

// The flag keeps several fixture changes in one sync down to one mass calculation, made by
// UpdateMasses after the colliders are done.
void PhysicsWorld::Impl::MarkMass(uint32_t bodySlot) {
    BodyRecord& rec = bodies[bodySlot];
    if (rec.massDirty) return;
    rec.massDirty = true;
    massQueue.push_back(bodySlot);
}

// Keeps the collider's `body` and that body's `colliders` list in step; -1 means no list holds it.
// Callers destroy the fixtures first, because DestroyFixtures marks the mass of the body still
// named here. Going from body 2 to -1 removes the slot from body 2's list and adds it nowhere.
void PhysicsWorld::Impl::BindCollider(uint32_t colliderSlot, int bodySlot) {
    ColliderRecord& rec = colliders[colliderSlot];
    if (rec.body == bodySlot) return;
    if (rec.body >= 0) std::erase(bodies[static_cast<uint32_t>(rec.body)].colliders, colliderSlot);
    rec.body = bodySlot;
    if (bodySlot >= 0) bodies[static_cast<uint32_t>(bodySlot)].colliders.push_back(colliderSlot);
}

} // namespace sl
