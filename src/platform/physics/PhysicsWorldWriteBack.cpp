// After a step: the simulated placements go back to the objects, parents before children, so
// that a child body's local placement is taken relative to its parent's new one.
//
// Only the bodies the step may have moved are read. Box2D moves a body only while it is awake,
// and a body it wakes within a step cannot fall asleep again in that step (its sleep time
// starts again from nothing, below b2_timeToSleep). So a body asleep before and after the step
// did not move. The bodies awake before the step are the ones awake after the last write-back
// and the ones the game touched since (`MayMove`); within the step Box2D wakes only bodies that
// share a contact or a joint with an awake one, found by a walk over their contact and joint
// edges. Shapes, joints and bodies that come or go wake bodies as Box2D chooses (the ones that
// touched a removed shape, those under new ground): then every body is read (`MovesUnknown`).

#include "platform/math/Angle.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace sl {
using namespace physics;

void PhysicsWorld::Impl::MayMove(uint32_t bodySlot) {
    BodyRecord& rec = bodies[bodySlot];
    if (rec.mayMove) return;
    rec.mayMove = true;
    mayMove.push_back(bodySlot);
}

void PhysicsWorld::Impl::TakeMoved(float dt) {
    if (writeOrderDirty) {
        writeOrder.clear();
        for (uint32_t i = 0; i < bodies.Size(); ++i)
            if (bodies.Used(i)) writeOrder.push_back(i);
        std::stable_sort(writeOrder.begin(), writeOrder.end(), [this](uint32_t a, uint32_t b) {
            return bodies[a].seen.depth < bodies[b].seen.depth;
        });
        for (uint32_t i = 0; i < writeOrder.size(); ++i)
            bodies[writeOrder[i]].writeIndex = i;
        writeOrderDirty = false;
        movesUnknown = true;
    }
    if (movesUnknown || dt >= b2_timeToSleep) {
        for (const uint32_t slot : mayMove)
            if (bodies.Used(slot)) bodies[slot].mayMove = false;
        mayMove.clear();
        for (const uint32_t slot : writeOrder)
            MayMove(slot);
        movesUnknown = false;
        return;
    }
    // The list grows while it is walked: a body woken in the step may have woken others.
    for (size_t i = 0; i < mayMove.size(); ++i) {
        const b2Body& body = *bodies[mayMove[i]].body;
        for (const b2ContactEdge* e = body.GetContactList(); e; e = e->next)
            if (e->other->IsAwake() && e->other->GetUserData().pointer != 0)
                MayMove(static_cast<uint32_t>(e->other->GetUserData().pointer - 1));
        for (const b2JointEdge* e = body.GetJointList(); e; e = e->next)
            if (e->other->IsAwake() && e->other->GetUserData().pointer != 0)
                MayMove(static_cast<uint32_t>(e->other->GetUserData().pointer - 1));
    }
    std::sort(mayMove.begin(), mayMove.end(), [this](uint32_t a, uint32_t b) {
        return bodies[a].writeIndex < bodies[b].writeIndex;
    });
}

void PhysicsWorld::Impl::WriteBack(float dt) {
    TakeMoved(dt);
    if (mayMove.empty()) return; // every body asleep since its last write-back
    // The write-back moves and turns objects that have bodies, and a body's colliders are
    // placed in its own frame: no collider's placement changes by it.
    const bool placed = placedThrough == Transform::LatestVersion();
    nestedWritten.clear();
    writingBack = true;
    for (const uint32_t slot : mayMove)
        WriteBody(slot);
    writingBack = false;
    // Nested bodies written now: record their placements as the scene computes them, once
    // every parent has its new one. (A nested body that did not move but whose parent did is
    // seen as moved by the game at the next sync, and follows its parent.)
    for (const uint32_t slot : nestedWritten)
        if (Rigidbody2D* rb = bodies[slot].component.Get()) {
            bodies[slot].seen = WorldPose(rb->gameObject());
            bodies[slot].seenVersion = ChainVersion(rb->gameObject());
        }
    if (placed) placedThrough = Transform::LatestVersion();
    // Asleep now: it stays where it is written until something wakes it.
    std::erase_if(mayMove, [this](uint32_t slot) {
        BodyRecord& rec = bodies[slot];
        if (rec.body->IsAwake()) return false;
        rec.mayMove = false;
        return true;
    });
}

void PhysicsWorld::Impl::WriteBody(uint32_t slot) {
    BodyRecord& rec = bodies[slot];
    const b2Vec2 p = rec.body->GetPosition();
    const float angle = rec.body->GetAngle();
    const bool moved = p.x != rec.written.x || p.y != rec.written.y;
    const bool turned = angle != rec.writtenAngle;
    if (!moved && !turned) return;
    rec.written = {p.x, p.y};
    rec.writtenAngle = angle;
    Rigidbody2D* rb = rec.component.Get();
    if (!rb) return;
    Transform& t = rb->gameObject().transform();
    if (!t.Parent()) {
        if (moved) t.SetLocalPosition({p.x * kUnits, p.y * kUnits, t.LocalPosition().z});
        if (turned) t.SetLocalRotation(Degrees(angle));
        rec.seen.position = {p.x * kUnits, p.y * kUnits};
        rec.seen.angle = t.LocalRotation();
        rec.seenVersion = t.Version();
    } else {
        if (moved) t.SetPosition({p.x * kUnits, p.y * kUnits, t.Position().z});
        if (turned) t.SetRotation(Degrees(angle));
        nestedWritten.push_back(slot);
    }
}

} // namespace sl
