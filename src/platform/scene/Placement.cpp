/*
 * Builds local-to-world mappings by composing one level at a time, and maps points back.
 */
#include "platform/scene/Placement.h"

#include "platform/scene/Transform.h"

namespace sl {

Placement Placement::Local(const Transform& t) {
    const Vec3 p = t.LocalPosition();
    const Vec3 s = t.LocalScale();
    return {Affine2::FromTRS(p.XY(), t.LocalRotation(), {s.x, s.y}), p.z, s.z};
}

Placement Placement::Then(const Placement& l) const {
    // The parent's scale applies to the child's offset too: tz 10, sz 2 with l.tz 3, l.sz 4 gives
    // offset 16, scale 8.
    return {plane * l.plane, tz + l.tz * sz, sz * l.sz};
}

Placement Placement::Then(const Transform& child) const {
    return Then(Local(child));
}

Placement Placement::Of(const Transform& t) {
    Placement m = Local(t);
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        m = Local(*p).Then(m);
    return m;
}

Vec3 Placement::Inverse(Vec3 world) const {
    if (plane.Determinant() == 0) return {};
    return Vec3(plane.Solve(world.XY()), sz != 0 ? (world.z - tz) / sz : 0);
}

} // namespace sl
