// The debug-drawing hook: outlines of every fixture and of the query boxes kept since the last
// drawing.

#include "platform/physics/WorldImpl.h"

#include <box2d/box2d.h>

namespace sl {
using namespace physics;

namespace {

// Polygon and chain points are kept in the body's frame in Box2D's units, so each goes through the
// body's transform and is then scaled back by kUnits. Other shape types leave the list empty and
// nothing is sent to the sink.
void DrawFixture(PhysicsDebugSink& sink, const b2Fixture& f, PhysicsDebugKind kind) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    std::vector<Vec2> points;
    auto add = [&](const b2Vec2& local) {
        const b2Vec2 p = b2Mul(xf, local);
        points.push_back({p.x * kUnits, p.y * kUnits});
    };
    if (const auto* poly = dynamic_cast<const b2PolygonShape*>(f.GetShape())) {
        for (int32 i = 0; i < poly->m_count; ++i)
            add(poly->m_vertices[i]);
    } else if (const auto* chain = dynamic_cast<const b2ChainShape*>(f.GetShape())) {
        // A loop of four corners holds m_count = 5, so this stops after i = 3; the closed flag
        // passed to the sink draws the edge back to the start.
        for (int32 i = 0; i + 1 < chain->m_count; ++i)
            add(chain->m_vertices[i]); // last repeats the first
    }
    if (!points.empty()) sink.Outline(kind, points.data(), static_cast<int>(points.size()), true);
}

} // namespace

void PhysicsWorld::DrawDebug(PhysicsDebugSink& sink) {
    Impl& w = *m_impl;
    for (uint32_t i = 0; i < w.colliders.Size(); ++i) {
        if (!w.colliders.Used(i)) continue;
        const ColliderRecord& rec = w.colliders[i];
        for (const b2Fixture* f : rec.fixtures)
            DrawFixture(sink, *f,
                        rec.trigger ? PhysicsDebugKind::Trigger : PhysicsDebugKind::Collider);
    }
    for (const ConvexPoly& p : w.debugShapes)
        sink.Outline(PhysicsDebugKind::Query, p.v.data(), p.count, true);
    // Query boxes are shown once; kept, they would pile up and be drawn again each time.
    w.debugShapes.clear();
}

} // namespace sl
