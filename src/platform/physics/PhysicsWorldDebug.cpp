// The debug-drawing hook: the authored outline of every collider where its body is now, and
// the query boxes kept since the last drawing.

#include "platform/physics/PhysicsWorldImpl.h"

#include <box2d/box2d.h>

namespace sl {
using namespace physics;

namespace {

// Draws an outline given in its body's frame (world units) where the body is.
void DrawInBody(PhysicsDebugSink& sink, const b2Transform& xf, const Vec2* local, int count,
                PhysicsDebugKind kind) {
    std::vector<Vec2> points(static_cast<size_t>(count));
    for (size_t i = 0; i < points.size(); ++i) {
        const b2Vec2 p = b2Mul(xf, b2Vec2(local[i].x / kUnits, local[i].y / kUnits));
        points[i] = {p.x * kUnits, p.y * kUnits};
    }
    sink.Outline(kind, points.data(), count, true);
}

void DrawCollider(PhysicsDebugSink& sink, const ColliderRecord& rec) {
    if (rec.fixtures.empty()) return;
    const Collider2D* c = rec.component.Get();
    if (!c) return;
    const b2Transform& xf = rec.fixtures.front()->GetBody()->GetTransform();
    const PhysicsDebugKind kind =
        rec.trigger ? PhysicsDebugKind::Trigger : PhysicsDebugKind::Collider;
    if (!rec.tilemap) {
        DrawInBody(sink, xf, rec.localBox.v.data(), rec.localBox.count, kind);
        return;
    }
    for (const auto& loop : TileLoops(static_cast<const TilemapCollider2D&>(*c), rec.relative))
        DrawInBody(sink, xf, loop.data(), static_cast<int>(loop.size()), kind);
}

} // namespace

void PhysicsWorld::DrawDebug(PhysicsDebugSink& sink) {
    Impl& w = *m_impl;
    for (uint32_t i = 0; i < w.colliders.Size(); ++i)
        if (w.colliders.Used(i)) DrawCollider(sink, w.colliders[i]);
    for (const ConvexPoly& p : w.debugShapes)
        sink.Outline(PhysicsDebugKind::Query, p.v.data(), p.count, true);
    w.debugShapes.clear();
}

} // namespace sl
