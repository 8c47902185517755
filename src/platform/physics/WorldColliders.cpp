// The world's colliders: each becomes fixtures on the body of its nearest ancestor with a
// rigid body (or on the static ground body), shaped in that body's frame. The shape is
// rebuilt whenever the owner, the placement below the owner, the settings or the layer change.

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/physics/WorldImpl.h"
#include "platform/scene/Scene.h"

#include <box2d/box2d.h>

#include <cmath>

namespace sl {
using namespace physics;

namespace {

struct Placement {
    int body = -1;
    Affine2 relative;
};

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

} // namespace

// Where an object's space sits in its owner body's frame. Each object's answer is kept for the
// rest of the sync, so the blocks of a long chain cost one step each, not one per ancestor.
static Placement Place(PhysicsWorld::Impl& w, const GameObject& o) {
    const ObjectId id = o.Id();
    if (id.index < w.placeCache.size()) {
        const PlaceEntry& e = w.placeCache[id.index];
        if (e.stamp == w.syncStamp && e.object == id) return {e.body, e.relative};
    }
    Placement out;
    if (const int slot = w.BodyOf(o); slot >= 0) {
        const Vec2 s = w.bodies[static_cast<uint32_t>(slot)].seen.scale;
        out = {slot, Affine2{s.x, 0, 0, s.y, 0, 0}};
    } else if (const GameObject* parent = o.Parent()) {
        const Placement above = Place(w, *parent);
        out = {above.body, above.relative * LocalMatrix(o.transform())};
    } else {
        out = {-1, LocalMatrix(o.transform())}; // static: shaped in world space on the ground body
    }
    if (w.placeCache.size() <= id.index) w.placeCache.resize(id.index + 1u);
    w.placeCache[id.index] = {w.syncStamp, id, out.body, out.relative};
    return out;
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
    b2Vec2 points[4];
    for (size_t i = 0; i < 4; ++i)
        points[i].Set(local.v[i].x / kUnits, local.v[i].y / kUnits);
    b2PolygonShape shape;
    shape.Set(points, 4);
    def.shape = &shape;
    rec.fixtures.push_back(body.CreateFixture(&def));
}

static void BuildTilemap(b2Body& body, ColliderRecord& rec, const TilemapCollider2D& map,
                         b2FixtureDef def) {
    const Vec2 cell = map.CellSize(), offset = map.Offset();
    if (std::fabs(cell.x) < kSmallestCell || std::fabs(cell.y) < kSmallestCell) return;
    // A mirroring placement would turn the loops inside out.
    const bool mirrored = rec.relative.Determinant() < 0;
    for (const auto& loop : TraceOutlines(map.Grid())) {
        std::vector<b2Vec2> points(loop.size());
        for (size_t i = 0; i < loop.size(); ++i) {
            const GridPoint g = mirrored ? loop[loop.size() - 1 - i] : loop[i];
            const Vec2 local =
                offset + Vec2{static_cast<float>(g.x) * cell.x, static_cast<float>(g.y) * cell.y};
            const Vec2 p = rec.relative.Apply(local);
            points[i].Set(p.x / kUnits, p.y / kUnits);
        }
        b2ChainShape chain;
        chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
        def.shape = &chain;
        rec.fixtures.push_back(body.CreateFixture(&def));
    }
}

void PhysicsWorld::Impl::DestroyFixtures(ColliderRecord& rec) {
    if (rec.body >= 0 && !rec.fixtures.empty())
        bodies[static_cast<uint32_t>(rec.body)].massDirty = true;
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
    for (b2Fixture* f : rec.fixtures)
        f->GetUserData().pointer = slot + 1;
    rec.built = true;
    rec.trigger = c.IsTrigger();
    rec.tilemap = dynamic_cast<const TilemapCollider2D*>(&c) != nullptr;
    rec.shapeVersion = c.ShapeVersion();
    if (rec.body >= 0) w.bodies[static_cast<uint32_t>(rec.body)].massDirty = true;
}

void PhysicsWorld::Impl::SyncColliders() {
    ++syncStamp;
    for (Component* comp : scene.Registry(Collider2D::StaticType())) {
        auto& c = static_cast<Collider2D&>(*comp);
        if (!c.Handle().IsEmpty() && c.Handle().world != id) continue;
        const bool live =
            c.Enabled() && !c.IsDestroyPending() && c.gameObject().ActiveInHierarchy();
        ColliderRecord* rec = Collider(c.Handle());
        if (!live) {
            if (rec) ReleaseCollider(c.Handle());
            continue;
        }
        if (!rec) {
            ColliderRecord fresh;
            fresh.component = Ref<Collider2D>(c);
            fresh.serial = nextSerial++;
            const uint32_t slot = colliders.Add(std::move(fresh));
            c.Handle() = HandleOf(slot, colliders.Generation(slot));
            rec = &colliders[slot];
        }
        const Placement place = Place(*this, c.gameObject());
        const int layer = c.gameObject().Layer();
        if (rec->built && rec->body == place.body && rec->relative == place.relative &&
            rec->shapeVersion == c.ShapeVersion() && rec->layer == layer)
            continue;
        DestroyFixtures(*rec);
        rec->body = place.body;
        rec->relative = place.relative;
        rec->layer = layer;
        Build(*this, c.Handle().slot, c);
    }
}

void PhysicsWorld::Impl::ReleaseCollider(PhysicsHandle h) {
    ColliderRecord* rec = Collider(h);
    if (!rec) return;
    DestroyFixtures(*rec);
    if (Collider2D* c = rec->component.Get()) c->Handle().Reset();
    colliders.Remove(h.slot);
}

} // namespace sl
