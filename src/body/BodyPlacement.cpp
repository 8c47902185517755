/*
 * Builds an object's world mapping by composing the local mappings of its parents, and maps world
 * points back. A walk down a chain can extend a finished placement with Then instead of climbing
 * to the top again for every block.
 */
#include "body/BodyPlacement.h"

#include <cmath>

namespace sl {

namespace {

BodyPlacement Local(const Transform& t) {
    const Vec3 p = t.LocalPosition();
    const Vec3 s = t.LocalScale();
    float cs = 1, sn = 0;
    if (const float r = t.LocalRotation(); r != 0) { // blocks never turn: skip the trigonometry
        const float rad = r * 0.017453292f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y, p.z, s.z};
}

// Applies `l` first and `p` second, so the order matters: a child at x 3 under a parent at x 10
// with scale 2 lands at 16.
BodyPlacement Compose(const BodyPlacement& p, const BodyPlacement& l) {
    return {p.a * l.a + p.c * l.b,
            p.b * l.a + p.d * l.b,
            p.a * l.c + p.c * l.d,
            p.b * l.c + p.d * l.d,
            p.a * l.tx + p.c * l.ty + p.tx,
            p.b * l.tx + p.d * l.ty + p.ty,
            p.tz + l.tz * p.sz,
            p.sz * l.sz};
}

} // namespace

BodyPlacement BodyPlacement::Of(const Transform& t) {
    BodyPlacement m = Local(t);
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        m = Compose(Local(*p), m);
    return m;
}

BodyPlacement BodyPlacement::Then(const Transform& child) const {
    return Compose(*this, Local(child));
}

Vec3 BodyPlacement::Inverse(Vec3 world) const {
    const float det = a * d - b * c;
    // A zero x or y scale flattens the plane, so no unique local point exists.
    if (det == 0) return {};
    const float x = world.x - tx, y = world.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det, sz != 0 ? (world.z - tz) / sz : 0};
}

} // namespace sl
