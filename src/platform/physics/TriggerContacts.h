#pragma once
// Inside the physics module only: the trigger pairs touching now, kept by Box2D's contact
// callbacks as contacts begin and end touching, so that finding them after a step costs the
// pairs that touch, not a walk over every contact of the world.

#include "platform/physics/PhysicsWorldImpl.h"

#include <box2d/box2d.h>

#include <vector>

namespace sl::physics {

class TriggerContacts final : public b2ContactListener {
public:
    explicit TriggerContacts(PhysicsWorld::Impl& world) : m_world(world) {}

    void BeginContact(b2Contact* contact) override { Count(*contact, +1); }
    void EndContact(b2Contact* contact) override { Count(*contact, -1); }

    /// The pairs with at least one touching contact, in the order of their serials.
    const std::vector<TriggerPair>& Touching() const { return m_pairs; }

private:
    void Count(b2Contact& contact, int delta);

    PhysicsWorld::Impl& m_world;
    std::vector<TriggerPair> m_pairs; // sorted
    std::vector<int> m_counts;        // touching contacts of each pair (a chain has several)
};

} // namespace sl::physics
