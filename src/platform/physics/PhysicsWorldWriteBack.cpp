// After a step: the simulated placements go back to the objects, parents before children, so
// that a child body's local placement is taken relative to its parent's new one.

#include "platform/math/Angle.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/GameObject.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace sl {
using namespace physics;

void PhysicsWorld::Impl::WriteBack() {
    if (writeOrderDirty) {
        writeOrder.clear();
        for (uint32_t i = 0; i < bodies.Size(); ++i)
            if (bodies.Used(i)) writeOrder.push_back(i);
        std::stable_sort(writeOrder.begin(), writeOrder.end(), [this](uint32_t a, uint32_t b) {
            return bodies[a].seen.depth < bodies[b].seen.depth;
        });
        writeOrderDirty = false;
    }
    // The write-back moves and turns objects that have bodies, and a body's colliders are
    // placed in its own frame: no collider's placement changes by it.
    const bool placed = placedThrough == Transform::LatestVersion();
    std::vector<uint32_t> nested;
    for (uint32_t slot : writeOrder) {
        BodyRecord& rec = bodies[slot];
        const b2Vec2 p = rec.body->GetPosition();
        const float angle = rec.body->GetAngle();
        const bool moved = p.x != rec.written.x || p.y != rec.written.y;
        const bool turned = angle != rec.writtenAngle;
        if (!moved && !turned) continue;
        rec.written = {p.x, p.y};
        rec.writtenAngle = angle;
        Rigidbody2D* rb = rec.component.Get();
        if (!rb) continue;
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
            nested.push_back(slot);
        }
    }
    // Nested bodies written now: record their placements as the scene computes them, once
    // every parent has its new one. (A nested body that did not move but whose parent did is
    // seen as moved by the game at the next sync, and follows its parent.)
    for (uint32_t slot : nested)
        if (Rigidbody2D* rb = bodies[slot].component.Get()) {
            bodies[slot].seen = WorldPose(rb->gameObject());
            bodies[slot].seenVersion = ChainVersion(rb->gameObject());
        }
    if (placed) placedThrough = Transform::LatestVersion();
}

} // namespace sl
