#include "platform/scene/Placement.h"

#include "platform/scene/Transform.h"

#include <cmath>

namespace sl {

Placement Placement::Local(const Transform& t) {
    const Vec3 p = t.LocalPosition();
    const Vec3 s = t.LocalScale();
    float cs = 1, sn = 0;
    if (const float r = t.LocalRotation(); r != 0) { // most objects never turn
        const float rad = r * 0.017453292519943295f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y, p.z, s.z};
}

Placement Placement::Then(const Placement& l) const {
    return {
        a * l.a + c * l.b,        b * l.a + d * l.b,        a * l.c + c * l.d, b * l.c + d * l.d,
        a * l.tx + c * l.ty + tx, b * l.tx + d * l.ty + ty, tz + l.tz * sz,    sz * l.sz};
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
    const float det = a * d - b * c;
    if (det == 0) return {};
    const float x = world.x - tx, y = world.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det, sz != 0 ? (world.z - tz) / sz : 0};
}

} // namespace sl
