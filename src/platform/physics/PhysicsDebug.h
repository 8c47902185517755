#pragma once
// The debug-drawing hook of the physics world: the render layer passes a sink and draws what
// it receives when its debug overlay is on.

#include "platform/math/Vec.h"

namespace sl {

enum class PhysicsDebugKind { Collider, Trigger, Query };

class PhysicsDebugSink {
public:
    virtual ~PhysicsDebugSink() = default;
    /// A closed outline (or an open polyline) in world units.
    virtual void Outline(PhysicsDebugKind kind, const Vec2* points, int count, bool closed) = 0;
};

} // namespace sl
