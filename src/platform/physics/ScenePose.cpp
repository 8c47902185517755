/*
 * Both functions walk the parent chain afresh on each call and store nothing.
 */
#include "platform/physics/ScenePose.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Placement.h"

#include <algorithm>

namespace sl::physics {

Pose WorldPose(const GameObject& object) {
    const Transform& t = object.transform();
    Pose pose{t.LocalPosition().XY(), t.LocalRotation(), {t.LocalScale().x, t.LocalScale().y}, 0};
    if (!t.Parent()) return pose;
    // Ancestors turn and scale local offsets, so the position cannot be summed like the angles
    // below.
    pose.position = Placement::Of(t).Origin().XY();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        // Angles are not wrapped: 200 under 200 gives 400.
        pose.angle += p->LocalRotation();
        pose.scale = {pose.scale.x * p->LocalScale().x, pose.scale.y * p->LocalScale().y};
        ++pose.depth;
    }
    return pose;
}

// Taking the maximum lets a change to any ancestor show.
uint64_t ChainVersion(const GameObject& object) {
    uint64_t newest = 0;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        newest = std::max(newest, t->Version());
    return newest;
}

} // namespace sl::physics
