#pragma once
// An object's local-to-world mapping: a 2D affine part, and an offset and scale for z.
// Walking down a chain with `Then` costs one step per level.

#include "platform/math/Affine2.h"
#include "platform/math/Vec.h"

namespace sl {

class Transform;

struct Placement {
    Affine2 plane;
    float tz = 0, sz = 1; // depth: offset and scale

    /// The placement of `t` (its local space to world space), in one pass up the parents.
    static Placement Of(const Transform& t);
    /// `t`'s own placement relative to its parent.
    static Placement Local(const Transform& t);
    /// The placement of `child`, given this one as its parent's.
    Placement Then(const Transform& child) const;
    Placement Then(const Placement& local) const;

    Vec3 Origin() const { return {plane.tx, plane.ty, tz}; }
    Vec3 Apply(Vec3 p) const { return Vec3(plane.Apply(p.XY()), tz + p.z * sz); }
    Vec2 ApplyVector(Vec2 v) const { return plane.ApplyLinear(v); }
    /// The local point that maps to `world`; the origin for a degenerate placement.
    Vec3 Inverse(Vec3 world) const;
};

} // namespace sl
