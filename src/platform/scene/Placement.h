#pragma once
// An object's local-to-world mapping: a 2D affine part, and an offset and scale for z.
// Walking down a chain with `Then` costs one step per level.

#include "platform/math/Vec.h"

namespace sl {

class Transform;

struct Placement {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0; // the plane
    float tz = 0, sz = 1;                             // depth: offset and scale

    /// The placement of `t` (its local space to world space), in one pass up the parents.
    static Placement Of(const Transform& t);
    /// `t`'s own placement relative to its parent.
    static Placement Local(const Transform& t);
    /// The placement of `child`, given this one as its parent's.
    Placement Then(const Transform& child) const;
    Placement Then(const Placement& local) const;

    Vec3 Origin() const { return {tx, ty, tz}; }
    Vec3 Apply(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, tz + p.z * sz};
    }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// The local point that maps to `world`; the origin for a degenerate placement.
    Vec3 Inverse(Vec3 world) const;
};

} // namespace sl
