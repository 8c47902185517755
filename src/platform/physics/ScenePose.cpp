#include "platform/physics/ScenePose.h"

#include "platform/scene/GameObject.h"

#include <algorithm>

namespace sl::physics {

Affine2 LocalMatrix(const Transform& t) {
    const Vec3 s = t.LocalScale();
    return Affine2::FromTRS(t.LocalPosition().XY(), t.LocalRotation(), {s.x, s.y});
}

Pose WorldPose(const GameObject& object) {
    const Transform& t = object.transform();
    Pose pose{t.LocalPosition().XY(), t.LocalRotation(), {t.LocalScale().x, t.LocalScale().y}, 0};
    if (!t.Parent()) return pose;
    Affine2 m = LocalMatrix(t);
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        m = LocalMatrix(*p) * m;
        pose.angle += p->LocalRotation();
        pose.scale = {pose.scale.x * p->LocalScale().x, pose.scale.y * p->LocalScale().y};
        ++pose.depth;
    }
    pose.position = {m.tx, m.ty};
    return pose;
}

uint64_t ChainVersion(const GameObject& object) {
    uint64_t newest = 0;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        newest = std::max(newest, t->Version());
    return newest;
}

} // namespace sl::physics
