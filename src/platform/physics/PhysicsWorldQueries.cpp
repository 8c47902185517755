// Overlap and cast queries: Box2D's tree picks the candidates, exact box maths decides. Tile
// ground is tested cell by cell, so a box inside solid ground counts as overlapping it.

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/GameObject.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace sl {
using namespace physics;

namespace {

// Gathers the collider slots behind the fixtures Box2D reports. The list is borrowed and emptied
// on construction, so its storage is reused from cast to cast.
struct SlotQuery final : b2QueryCallback {
    explicit SlotQuery(std::vector<uint32_t>& list) : slots(list) { slots.clear(); }
    std::vector<uint32_t>& slots;
    bool ReportFixture(b2Fixture* fixture) override {
        // The tag holds the slot plus one, so 0 can mean no collider: tag 1 is slot 0.
        if (const uintptr_t tag = fixture->GetUserData().pointer)
            slots.push_back(static_cast<uint32_t>(tag - 1));
        // True keeps the tree search going; false would end it at the first fixture.
        return true;
    }
};

// The body's frame in world units. Only the position is scaled, as the rotation has no unit.
Affine2 BodyFrame(const b2Body& body) {
    const b2Transform& xf = body.GetTransform();
    return {xf.q.c, xf.q.s, -xf.q.s, xf.q.c, xf.p.x * kUnits, xf.p.y * kUnits};
}

// The upright rectangle around the box at both ends of its move: x from 0 to 10 with delta -4
// gives -4 to 10.
ConvexPoly Union(const ConvexPoly& a, Vec2 delta) {
    const Vec2 lo = a.Min(), hi = a.Max();
    return ConvexPoly::Rect({std::min(lo.x, lo.x + delta.x), std::min(lo.y, lo.y + delta.y)},
                            {std::max(hi.x, hi.x + delta.x), std::max(hi.y, hi.y + delta.y)});
}

// The nearest hit of the moving box against the solid cells of a tile ground.
SweepHit SweepTiles(const TilemapCollider2D& map, const Affine2& toWorld, const ConvexPoly& box,
                    Vec2 delta) {
    // Working in the map's own space keeps each cell an upright rectangle. An affine change of
    // space leaves the fraction along the move as it was, so hits still compare with those of
    // other colliders.
    const Affine2 toLocal = toWorld.Inverse();
    const ConvexPoly local = box.Mapped(toLocal);
    const Vec2 localDelta = toLocal.ApplyLinear(delta);
    const ConvexPoly bounds = Union(local, localDelta);
    const GridPoint lo = map.CellAt(bounds.Min()), hi = map.CellAt(bounds.Max());
    const physics::TileGrid& grid = map.Grid();
    const Vec2 cell = map.CellSize(), offset = map.Offset();
    SweepHit best;
    // The bounds may reach past the grid, so the cell range is clamped to it; a box wholly outside
    // visits no cell.
    for (int y = std::max(lo.y, 0); y <= std::min(hi.y, grid.Rows() - 1); ++y)
        for (int x = std::max(lo.x, 0); x <= std::min(hi.x, grid.Columns() - 1); ++x) {
            if (!grid.IsSolid(x, y)) continue;
            const Vec2 min =
                offset + Vec2{static_cast<float>(x) * cell.x, static_cast<float>(y) * cell.y};
            const SweepHit hit =
                Sweep(local, localDelta, ConvexPoly::Rect(min, min + cell), kTouchTolerance);
            if (hit.hit && (!best.hit || hit.fraction < best.fraction)) best = hit;
        }
    if (best.hit) {
        // The map's transform may change the normal's length, so it is made unit again; a zero
        // normal stays zero.
        const Vec2 n = toWorld.ApplyLinear(best.normal);
        const float len = n.Length();
        best.normal = len > 0 ? n / len : n;
    }
    return best;
}

} // namespace

Hit2D PhysicsWorld::Impl::Cast(const ConvexPoly& box, Vec2 delta, int layerMask) {
    // Brings the Box2D world up to date with the scene before anything is looked up.
    Sync();
    // DrawDebug empties this list; the cap bounds it when nothing draws.
    if (debugQueries && debugShapes.size() < 1024)
        debugShapes.push_back(delta == Vec2{} ? box : Union(box, delta));
    const ConvexPoly bounds = Union(box, delta);
    b2AABB aabb;
    aabb.lowerBound.Set(bounds.Min().x / kUnits, bounds.Min().y / kUnits);
    aabb.upperBound.Set(bounds.Max().x / kUnits, bounds.Max().y / kUnits);
    SlotQuery query(castSlots);
    world->QueryAABB(&query, aabb);
    // Tile maps are always candidates, since their cells decide rather than their fixtures.
    for (uint32_t i = 0; i < colliders.Size(); ++i)
        if (colliders.Used(i) && colliders[i].tilemap) query.slots.push_back(i);
    // A collider can be listed more than once; sorting puts repeats side by side for unique, so 3,
    // 1, 3 becomes 1, 3.
    std::sort(query.slots.begin(), query.slots.end());
    query.slots.erase(std::unique(query.slots.begin(), query.slots.end()), query.slots.end());

    const uint32_t mask = static_cast<uint32_t>(layerMask);
    const ColliderRecord* bestRec = nullptr;
    SweepHit best;
    for (uint32_t slot : query.slots) {
        const ColliderRecord& rec = colliders[slot];
        const Collider2D* c = rec.component.Get();
        // A mask of 5 lets layers 0 and 2 through.
        if (!c || rec.fixtures.empty() || !((mask >> rec.layer) & 1u)) continue;
        if (rec.trigger && !settings.queriesHitTriggers) continue;
        const b2Body& body = *rec.fixtures.front()->GetBody();
        SweepHit hit;
        if (rec.tilemap)
            hit = SweepTiles(static_cast<const TilemapCollider2D&>(*c),
                             BodyFrame(body) * rec.relative, box, delta);
        else
            hit = Sweep(box, delta, rec.localBox.Mapped(BodyFrame(body)), kTouchTolerance);
        if (!hit.hit) continue;
        // Equal fractions go to the collider that joined first. Slots are reused, so their order
        // can't settle it.
        const bool better = !bestRec || hit.fraction < best.fraction ||
                            (hit.fraction == best.fraction && rec.serial < bestRec->serial);
        if (!better) continue;
        best = hit;
        bestRec = &rec;
    }
    if (!bestRec) return {};
    Hit2D out;
    out.collider = bestRec->component;
    out.gameObject = Ref<GameObject>(bestRec->component->gameObject());
    const Vec2 lo = box.Min(), hi = box.Max();
    // The box's centre at the hit: x from 0 to 10, delta 20 and fraction 0.25 give 5 + 5 = 10.
    out.centroid = (lo + hi) * 0.5f + delta * best.fraction;
    out.normal = best.normal;
    out.fraction = best.fraction;
    return out;
}

} // namespace sl
