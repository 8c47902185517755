// Trigger events. After each step the world takes the pairs of colliders with a touching
// contact that involves a trigger (a sensor), kept as Box2D reports contacts beginning and
// ending to touch, and compares them with the previous step's: a new pair is an enter, a
// lasting one a stay. As in Box2D, a pair needs a dynamic body on one side, and its state is
// that of the step's start (it lags the step's motion by one step). Pairs are keyed by
// collider, not by fixture, so rebuilding a shape (reparenting, a body added above) does not
// end a contact; a disabled or destroyed collider leaves its pairs silently.

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <typeinfo>

namespace sl {
using namespace physics;

namespace {

bool Present(const Collider2D* c) {
    return c && !c->IsDestroyPending();
}

// A component that takes this trigger handler: a behaviour whose class has its own (one of a
// class that does not declare itself may have it unseen, and is asked).
Behaviour* Receiver(Component& c, TriggerHandler handler) {
    const TypeInfo& type = c.Type();
    if (typeid(c) != type.CppType()) return dynamic_cast<Behaviour*>(&c);
    return type.Defines(handler) ? static_cast<Behaviour*>(&c) : nullptr;
}

// Delivers one side of an event; true when a handler ran. Only a handler changes what is
// alive, so what was looked up holds until one runs.
bool Deliver(Collider2D& receiverCollider, Collider2D& other, bool enter) {
    GameObject& receiver = receiverCollider.gameObject();
    if (receiver.IsDestroyPending()) return false;
    const Ref<GameObject> object(receiver);
    const Ref<Collider2D> otherRef(other);
    const TriggerHandler handler = enter ? TriggerHandler::Enter : TriggerHandler::Stay;
    const auto& components = receiver.Components();
    bool ran = false;
    for (size_t i = 0; i < components.size(); ++i) {
        Behaviour* b = Receiver(*components[i], handler);
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (enter)
            b->OnTriggerEnter(other);
        else
            b->OnTriggerStay(other);
        ran = true;
        if (!object || object->IsDestroyPending() || !Present(otherRef.Get())) return true;
    }
    return ran;
}

} // namespace

void TriggerContacts::Count(b2Contact& contact, int delta) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    const uintptr_t ta = fa->GetUserData().pointer, tb = fb->GetUserData().pointer;
    if (ta == 0 || tb == 0) return;
    const uint32_t sa = static_cast<uint32_t>(ta - 1), sb = static_cast<uint32_t>(tb - 1);
    const uint64_t a = m_world.colliders[sa].serial, b = m_world.colliders[sb].serial;
    const TriggerPair pair = a < b ? TriggerPair{a, b, sa, sb} : TriggerPair{b, a, sb, sa};
    const auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), pair);
    const auto i = at - m_pairs.begin();
    const bool known = at != m_pairs.end() && *at == pair;
    if (delta > 0 && !known) {
        m_pairs.insert(at, pair);
        m_counts.insert(m_counts.begin() + i, 1);
    } else if (known && (m_counts[static_cast<size_t>(i)] += delta) == 0) {
        m_pairs.erase(at);
        m_counts.erase(m_counts.begin() + i);
    }
}

void PhysicsWorld::Impl::UpdateTriggers() {
    const std::vector<TriggerPair>& tracked = triggerContacts->Touching();
    std::vector<TriggerPair>& now = touchingNext;
    now.assign(tracked.begin(), tracked.end());
    // Taken out while the handlers run: one that steps the world again finds an empty list.
    std::vector<TriggerEvent> events;
    events.swap(triggerEvents);
    events.clear();
    for (const TriggerPair& p : now)
        events.push_back({colliders[p.firstSlot].component, colliders[p.secondSlot].component,
                          !std::binary_search(touching.begin(), touching.end(), p)});
    std::swap(touching, now);
    for (const TriggerEvent& e : events) {
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        if (!Present(a) || !Present(b)) continue;
        if (Deliver(*a, *b, e.enter)) {
            a = e.a.Get();
            b = e.b.Get();
            if (!Present(a) || !Present(b)) continue;
        }
        Deliver(*b, *a, e.enter);
    }
    events.clear();
    triggerEvents.swap(events);
}

} // namespace sl
