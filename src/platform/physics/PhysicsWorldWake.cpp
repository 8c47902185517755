// Box2D wakes the bodies of a touching contact when a shape goes, but leaves a sleeping body
// asleep when a shape appears in it or beside it. The game expects bodies to react at once:
// to notice a trigger a block grew into, to be pushed by ground that appeared in them.

#include "platform/physics/PhysicsWorldImpl.h"

#include <box2d/box2d.h>

namespace sl::physics {
namespace {

void Wake(b2Body& body) {
    if (body.GetType() != b2_staticBody) body.SetAwake(true);
}

// Wakes every body with a shape whose bounds overlap the queried box.
struct WakeOverlapping final : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
        Wake(*fixture->GetBody());
        return true;
    }
};

} // namespace

void WakeAfterAdding(b2Fixture& fixture) {
    b2Body& body = *fixture.GetBody();
    if (body.GetType() != b2_staticBody) {
        Wake(body);
        return;
    }
    // New ground: its contacts are found at the next step, but a sleeping body ignores them.
    WakeOverlapping wake;
    for (int32 child = 0; child < fixture.GetShape()->GetChildCount(); ++child)
        body.GetWorld()->QueryAABB(&wake, fixture.GetAABB(child));
}

} // namespace sl::physics
