/*
 * Forwards queries to the current physics world, so callers need not hold one; without a world,
 * queries return a default Hit2D.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsWorld.h"

namespace sl {

Hit2D Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapBox(center, size, angle, layerMask) : Hit2D{};
}

Hit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                         int layerMask) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->BoxCast(origin, size, angle, direction, distance, layerMask) : Hit2D{};
}

Vec2 Physics2D::Gravity() {
    const PhysicsWorld* world = PhysicsWorld::Current();
    // Gravity is returned by value, so the temporary default settings may die here.
    return world ? world->Settings().gravity : PhysicsSettings{}.gravity;
}

} // namespace sl
