// The world's colliders: each becomes fixtures on the body of its nearest ancestor with a
// rigid body (or on the static ground body), shaped in that body's frame. The shape is
// rebuilt whenever the owner, the placement below the owner, the settings or the layer change.

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/Placement.h"
#include "platform/scene/Scene.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace sl {
using namespace physics;

namespace {

// Box2D merges polygon points closer than half a linear slop, and refuses chain edges shorter
// than a slop: smaller boxes and cells are left out.
constexpr float kSmallestSide = 0.1f;
constexpr float kSmallestCell = 0.25f;

b2Filter FilterFor(const PhysicsSettings& settings, int layer) {
    b2Filter filter;
    // Box2D has 16 category bits: layers above 15 collide with nothing.
    filter.categoryBits = static_cast<uint16_t>(layer < 16 ? 1u << layer : 0u);
    filter.maskBits =
        static_cast<uint16_t>(settings.collisionMatrix[static_cast<size_t>(layer)] & 0xFFFFu);
    return filter;
}

bool UsableBox(const ConvexPoly& p) {
    for (int i = 0; i < 4; ++i)
        if ((p.v[static_cast<size_t>((i + 1) % 4)] - p.v[static_cast<size_t>(i)]).Length() <
            kSmallestSide)
            return false;
    return true;
}

// Box2D keeps a skin of b2_polygonRadius around every polygon and edge and collides at the
// skin. Shapes are built that much smaller, so that they collide at their authored outline:
// a body as wide as a gap fits it instead of wedging itself into both sides, where Box2D
// would look for a time of impact again and again at every step.
constexpr float kSkin = b2_polygonRadius * kUnits;

float SkinFor(float shortestSide) {
    return std::min(kSkin, 0.25f * shortestSide);
}

float SignedArea(const Vec2* points, size_t count) {
    float twice = 0;
    for (size_t i = 0; i < count; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

} // namespace

// Where an object's space sits in its owner body's frame. Each object is looked at once per
// sync, so the blocks of a long chain cost one step each, not one per ancestor; and an answer
// is reused across syncs while the object's transform, its parent's answer and the set of
// bodies are unchanged (a moving body does not change the placements below it).
static const PlaceEntry& Place(PhysicsWorld::Impl& w, const GameObject& o) {
    const ObjectId id = o.Id();
    if (w.placeCache.size() <= id.index) w.placeCache.resize(id.index + 1u);
    {
        const PlaceEntry& e = w.placeCache[id.index];
        if (e.stamp == w.syncStamp && e.object == id) return e;
    }
    const Transform& t = o.transform();
    const int slot = w.BodyOf(o);
    const Transform* above = slot < 0 ? t.Parent() : nullptr;
    const GameObject* parent = above ? &above->gameObject() : nullptr;
    // The parent's entry first: working it out may grow the cache.
    const uint64_t parentRevision = parent ? Place(w, *parent).revision : 0;
    PlaceEntry& e = w.placeCache[id.index];
    const bool known = e.object == id && e.bodiesEpoch == w.bodiesEpoch;
    e.stamp = w.syncStamp;
    if (slot >= 0) {
        // The body's own frame, scaled as the object is: cheap, compared instead of tracked.
        const Vec2 s = w.bodies[static_cast<uint32_t>(slot)].seen.scale;
        const Affine2 relative{s.x, 0, 0, s.y, 0, 0};
        if (known && e.body == slot && e.relative == relative) return e;
        e.body = slot;
        e.relative = relative;
    } else {
        if (known && e.version == t.Version() && e.parentRevision == parentRevision) return e;
        if (parent) {
            const PlaceEntry& up = w.placeCache[parent->Id().index];
            e.body = up.body;
            e.relative = up.relative * Placement::Local(t).plane;
        } else {
            e.body = -1; // static: shaped in world space on the ground body
            e.relative = Placement::Local(t).plane;
        }
    }
    e.object = id;
    e.version = t.Version();
    e.parentRevision = parentRevision;
    e.bodiesEpoch = w.bodiesEpoch;
    e.revision = ++w.placeRevision;
    return e;
}

static b2FixtureDef FixtureDefFor(const PhysicsSettings& settings, const Collider2D& c, int layer) {
    b2FixtureDef def;
    def.friction = c.Friction();
    def.restitution = c.Bounciness();
    def.isSensor = c.IsTrigger();
    def.density = c.IsTrigger() ? 0.0f : 1.0f;
    def.filter = FilterFor(settings, layer);
    return def;
}

static void BuildBox(b2Body& body, ColliderRecord& rec, const BoxCollider2D& box,
                     b2FixtureDef def) {
    const ConvexPoly local = ConvexPoly::Box(box.Offset(), box.Size(), 0).Mapped(rec.relative);
    rec.localBox = local;
    if (!UsableBox(local)) return;
    ConvexPoly inset = local;
    float shortest = (local.v[1] - local.v[0]).Length();
    for (size_t i = 1; i < 4; ++i)
        shortest = std::min(shortest, (local.v[(i + 1) % 4] - local.v[i]).Length());
    const float skin = SkinFor(shortest);
    InsetLoop(inset.v.data(), 4, SignedArea(local.v.data(), 4) < 0 ? -skin : skin);
    b2Vec2 points[4];
    for (size_t i = 0; i < 4; ++i)
        points[i].Set(inset.v[i].x / kUnits, inset.v[i].y / kUnits);
    b2PolygonShape shape;
    shape.Set(points, 4);
    def.shape = &shape;
    rec.fixtures.push_back(body.CreateFixture(&def));
}

std::vector<std::vector<Vec2>> physics::TileLoops(const TilemapCollider2D& map,
                                                  const Affine2& relative) {
    const Vec2 cell = map.CellSize(), offset = map.Offset();
    // Measured after the placement: a tile map scaled down at run time is left out too.
    if (relative.ApplyLinear({cell.x, 0}).Length() < kSmallestCell ||
        relative.ApplyLinear({0, cell.y}).Length() < kSmallestCell)
        return {};
    // A mirroring placement would turn the loops inside out.
    const bool mirrored = relative.Determinant() < 0;
    std::vector<std::vector<Vec2>> loops;
    for (const auto& loop : TraceOutlines(map.Grid())) {
        std::vector<Vec2>& outline = loops.emplace_back(loop.size());
        for (size_t i = 0; i < loop.size(); ++i) {
            const GridPoint g = mirrored ? loop[loop.size() - 1 - i] : loop[i];
            outline[i] = relative.Apply(
                offset + Vec2{static_cast<float>(g.x) * cell.x, static_cast<float>(g.y) * cell.y});
        }
    }
    return loops;
}

static void BuildTilemap(b2Body& body, ColliderRecord& rec, const TilemapCollider2D& map,
                         b2FixtureDef def) {
    const Vec2 cell = map.CellSize();
    const float skin = SkinFor(std::min(rec.relative.ApplyLinear({cell.x, 0}).Length(),
                                        rec.relative.ApplyLinear({0, cell.y}).Length()));
    for (std::vector<Vec2>& outline : TileLoops(map, rec.relative)) {
        InsetLoop(outline.data(), static_cast<int>(outline.size()), skin);
        std::vector<b2Vec2> points(outline.size());
        for (size_t i = 0; i < outline.size(); ++i)
            points[i].Set(outline[i].x / kUnits, outline[i].y / kUnits);
        b2ChainShape chain;
        chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
        def.shape = &chain;
        rec.fixtures.push_back(body.CreateFixture(&def));
    }
}

void PhysicsWorld::Impl::DestroyFixtures(ColliderRecord& rec) {
    if (!rec.fixtures.empty()) {
        if (rec.body >= 0) MarkMass(static_cast<uint32_t>(rec.body));
        MovesUnknown(); // Box2D wakes the bodies that touched the shapes
    }
    for (b2Fixture* f : rec.fixtures)
        f->GetBody()->DestroyFixture(f);
    rec.fixtures.clear();
    rec.built = false;
}

static void Build(PhysicsWorld::Impl& w, uint32_t slot, const Collider2D& c) {
    ColliderRecord& rec = w.colliders[slot];
    b2Body& body = rec.body >= 0 ? *w.bodies[static_cast<uint32_t>(rec.body)].body : *w.ground;
    const b2FixtureDef def = FixtureDefFor(w.settings, c, rec.layer);
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&c))
        BuildBox(body, rec, *box, def);
    else if (const auto* map = dynamic_cast<const TilemapCollider2D*>(&c))
        BuildTilemap(body, rec, *map, def);
    for (b2Fixture* f : rec.fixtures) {
        f->GetUserData().pointer = slot + 1;
        WakeAfterAdding(*f);
    }
    if (!rec.fixtures.empty()) w.MovesUnknown();
    rec.built = true;
    rec.trigger = c.IsTrigger();
    rec.tilemap = dynamic_cast<const TilemapCollider2D*>(&c) != nullptr;
    rec.shapeVersion = c.ShapeVersion();
    if (rec.body >= 0) w.MarkMass(static_cast<uint32_t>(rec.body));
}

// The queued colliders; the sync then notes that every placement is up to date.
void PhysicsWorld::Impl::SyncColliders() {
    ++syncStamp;
    // No transform changed since the last sync but the write-back's (see WriteBack), and no
    // body came or went: every built collider's placement stands.
    const bool placed =
        placedThrough == Transform::LatestVersion() && placedBodiesEpoch == bodiesEpoch;
    TakeQueued(queuedColliders, taken);
    for (Component* c : taken)
        SyncCollider(static_cast<Collider2D&>(*c), placed);
}

void PhysicsWorld::Impl::SyncCollider(Collider2D& c, bool placed) {
    const bool live = c.Enabled() && !c.IsDestroyPending() && c.gameObject().ActiveInHierarchy();
    ColliderRecord* rec = Collider(c.Handle());
    if (!live) {
        if (rec) ReleaseCollider(c.Handle());
        return;
    }
    if (!rec) {
        ColliderRecord fresh;
        fresh.component = Ref<Collider2D>(c);
        fresh.serial = nextSerial++;
        const uint32_t slot = colliders.Add(std::move(fresh));
        c.Handle() = HandleOf(slot, colliders.Generation(slot));
        rec = &colliders[slot];
    }
    const int layer = c.gameObject().Layer();
    const bool same = rec->built && rec->shapeVersion == c.ShapeVersion() && rec->layer == layer;
    if (same && placed) return;
    const PlaceEntry& place = Place(*this, c.gameObject());
    if (same) {
        if (rec->placeRevision == place.revision) return;
        // Worked out anew, perhaps to the same result.
        rec->placeRevision = place.revision;
        if (rec->body == place.body && rec->relative == place.relative) return;
    }
    DestroyFixtures(*rec);
    BindCollider(c.Handle().slot, place.body);
    rec->relative = place.relative;
    rec->placeRevision = place.revision;
    rec->layer = layer;
    Build(*this, c.Handle().slot, c);
}

void PhysicsWorld::Impl::ReleaseCollider(PhysicsHandle h) {
    ColliderRecord* rec = Collider(h);
    if (!rec) return;
    DestroyFixtures(*rec);
    BindCollider(h.slot, -1);
    if (Collider2D* c = rec->component.Get()) c->Handle().Reset();
    colliders.Remove(h.slot);
}

} // namespace sl
