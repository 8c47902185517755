// Trigger events. After each step the world finds every collider that touches a trigger
// area and compares with the previous step: a new pair is an enter, a lasting one a stay.
// Pairs are keyed by collider, not by fixture, so rebuilding a shape (reparenting, a body
// added or its type changed) does not end a contact; a disabled or destroyed collider leaves
// its pairs silently.

#include "platform/physics/WorldImpl.h"
#include "platform/scene/Scene.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace sl {
using namespace physics;

namespace {

// Returning true keeps the query going; false would end it at the first hit. A chain can report
// the same fixture once for each edge, so FindPairs sorts and removes duplicates.
struct Candidates final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

// A chain has one child per edge, so the cheap box test comes first and the exact shape test runs
// just for the edges whose boxes meet.
bool Touching(const b2Fixture& a, const b2Fixture& b) {
    const b2Transform& xa = a.GetBody()->GetTransform();
    const b2Transform& xb = b.GetBody()->GetTransform();
    for (int32 ia = 0; ia < a.GetShape()->GetChildCount(); ++ia)
        for (int32 ib = 0; ib < b.GetShape()->GetChildCount(); ++ib)
            if (b2TestOverlap(a.GetAABB(ia), b.GetAABB(ib)) &&
                b2TestOverlap(a.GetShape(), ia, b.GetShape(), ib, xa, xb))
                return true;
    return false;
}

struct TriggerEvent {
    Ref<Collider2D> a, b;
    bool enter;
};

bool Present(const Collider2D* c) {
    return c && !c->IsDestroyPending();
}

// A handler may destroy either side, so both are checked again before each behaviour and the rest
// hear nothing once one is gone. The loop goes by index and re-reads the size because a handler
// may also add components, which could invalidate iterators.
void Deliver(Collider2D& receiverCollider, Collider2D& other, bool enter) {
    const Ref<GameObject> object(receiverCollider.gameObject());
    const Ref<Collider2D> otherRef(other);
    const auto& components = object->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (!object || object->IsDestroyPending() || !Present(otherRef.Get())) return;
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (enter)
            b->OnTriggerEnter(other);
        else
            b->OnTriggerStay(other);
    }
}

} // namespace

// Needs a collider with at least one fixture, since the body is taken from the first;
// UpdateTriggers skips those with none. The box query gives candidates, and the filters below run
// before the costly exact test.
static void FindPairs(PhysicsWorld::Impl& w, uint32_t slot, std::vector<TriggerPair>& out) {
    const ColliderRecord& rec = w.colliders[slot];
    Candidates query;
    for (const b2Fixture* f : rec.fixtures)
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
            w.world->QueryAABB(&query, f->GetAABB(child));
    std::sort(query.found.begin(), query.found.end());
    query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
    for (b2Fixture* g : query.found) {
        // Build tags fixtures with slot + 1, so slot 0 carries tag 1, and tag 0 means a fixture
        // that belongs to no collider.
        const uintptr_t tag = g->GetUserData().pointer;
        if (tag == 0 || tag - 1 == slot) continue;
        const ColliderRecord& other = w.colliders[static_cast<uint32_t>(tag - 1)];
        // With triggers of serials 3 and 7, the pass for 7 skips the pair and the pass for 3
        // records it.
        if (other.trigger && other.serial < rec.serial) continue; // found from its side
        const b2Body* a = rec.fixtures.front()->GetBody();
        if (g->GetBody() == a) continue;
        if (a->GetType() == b2_staticBody && g->GetBody()->GetType() == b2_staticBody) continue;
        if (!w.settings.LayersCollide(rec.layer, other.layer)) continue;
        const bool touching = std::any_of(rec.fixtures.begin(), rec.fixtures.end(),
                                          [g](const b2Fixture* f) { return Touching(*f, *g); });
        if (!touching) continue;
        // The smaller serial goes first, so a pair has the same key whichever side is the trigger:
        // 9 finding 4 gives (4, 9).
        out.push_back({std::min(rec.serial, other.serial), std::max(rec.serial, other.serial)});
    }
}

void PhysicsWorld::Impl::UpdateTriggers() {
    std::vector<TriggerPair> now;
    std::vector<std::pair<uint64_t, uint32_t>> slotOf; // serial -> slot, for the events
    for (uint32_t i = 0; i < colliders.Size(); ++i) {
        if (!colliders.Used(i) || colliders[i].fixtures.empty()) continue;
        slotOf.emplace_back(colliders[i].serial, i);
        if (colliders[i].trigger) FindPairs(*this, i, now);
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    // When just the new list is empty the work goes on, so that the old pairs are dropped and a
    // later touch counts as an enter.
    if (now.empty() && touching.empty()) return;
    std::sort(slotOf.begin(), slotOf.end());
    auto component = [&](uint64_t serial) {
        // Slot 0 is the lowest possible second value, so the search lands on the serial's own
        // entry. That entry exists because both sides of a pair have fixtures.
        const auto it = std::lower_bound(slotOf.begin(), slotOf.end(), std::pair{serial, 0u});
        return colliders[it->second].component;
    };
    std::vector<TriggerEvent> events;
    events.reserve(now.size());
    for (const TriggerPair& p : now)
        events.push_back({component(p.first), component(p.second),
                          !std::binary_search(touching.begin(), touching.end(), p)});
    // The new pairs are stored before any handler runs, and the events hold their own references,
    // so delivery doesn't read the collider slots that a handler may change.
    touching = std::move(now);
    for (const TriggerEvent& e : events) {
        if (!Present(e.a.Get()) || !Present(e.b.Get())) continue;
        Deliver(*e.a, *e.b, e.enter);
        // The first delivery may have destroyed either collider, so both are checked again before
        // the other side is told.
        if (Present(e.a.Get()) && Present(e.b.Get())) Deliver(*e.b, *e.a, e.enter);
    }
}

} // namespace sl
