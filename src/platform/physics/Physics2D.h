#pragma once
// Physics queries of the running physics world, filtered by a layer mask. A collider counts
// only when it really overlaps the query box; one that merely touches it does not.

#include "platform/math/Vec.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/GameObject.h"

#include <limits>

namespace sl {

/// What a query found: the collider and its object; for a cast also where the box was when
/// it first overlapped the collider.
struct Hit2D {
    Ref<Collider2D> collider;
    Ref<GameObject> gameObject;
    /// The box centre at the hit.
    Vec2 centroid{};
    /// The collider's surface normal at the hit, towards the box.
    Vec2 normal{};
    float distance = 0;
    float fraction = 0;

    explicit operator bool() const { return static_cast<bool>(collider); }
};

class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The first collider (in the order colliders joined the world) that overlaps the box of
    /// `size` centred on `center`, turned by `angle` degrees.
    static Hit2D OverlapBox(Vec2 center, Vec2 size, float angle,
                            int layerMask = LayerMask::kEverything);
    /// Moves the box from `origin` along `direction` for `distance` world units and reports
    /// the nearest collider it overlaps on the way (ties: the earlier collider). A cast of
    /// length 0 is the overlap test.
    static Hit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                         float distance = kInfinity, int layerMask = LayerMask::kEverything);
    static Vec2 Gravity();
};

} // namespace sl
