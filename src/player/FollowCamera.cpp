/*
 * Moves the camera's object in one routine, UpdatePosition, which jumps to its goal on Start and
 * eases towards it on each Update. The goal is the centre of the followed tree's blocks plus an
 * offset that has an easing of its own. A shake is added last, on top of either kind of move.
 */
#include "player/FollowCamera.h"

#include "body/BodyBlock.h"
#include "core/Utils.h"
#include "platform/app/Random.h"
#include "platform/math/Affine2.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <vector>

namespace sl {

namespace {

// Capping t at 1 stops a long frame from overshooting: at rate 15, a frame of 0.1 s gives 1.5, cut
// to 1, which ends on b.
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * std::min(t, 1.0f);
}

// Collects the blocks of the followed tree, depth first.
void CollectBlocks(const Transform& t, std::vector<Vec3>& out) {
    for (const auto& c : t.gameObject().Components()) // not GetComponents: no list per frame
        if (c->Type().IsA(BodyBlock::StaticType())) out.push_back(c->transform().Position());
    for (const Transform* child : t.Children())
        CollectBlocks(*child, out);
}

} // namespace

void FollowCamera::Describe(TypeBuilder<FollowCamera>& b) {
    b.Field("m_followTransform", &FollowCamera::m_followTransform)
        .Field("m_offset", &FollowCamera::m_offset)
        .Field("m_maxSpeed", &FollowCamera::m_maxSpeed);
}

void FollowCamera::SetFollowTransform(Transform* follow) {
    m_followTransform = follow ? &follow->gameObject() : nullptr;
}

void FollowCamera::Shake(float duration, float intensity) {
    m_shakeDuration = duration;
    m_shakeIntensity = intensity;
}

Vec3 FollowCamera::FollowedPoint(const GameObject& followed) {
    m_blockPositions.clear(); // kept between frames so that following allocates nothing
    CollectBlocks(followed.transform(), m_blockPositions);
    if (m_blockPositions.empty()) return followed.transform().Position();
    return Utils::FindCenter(m_blockPositions);
}

void FollowCamera::UpdatePosition(bool snap) {
    const float dt = Time::deltaTime();
    Vec3 p = transform().Position();
    if (const GameObject* followed = m_followTransform.Get()) {
        const Transform& ft = followed->transform();
        const Vec3 scale = ft.LossyScale();
        // The offset grows and turns with the followed object; its z is scaled but not turned.
        const Vec2 scaled{m_offset.x * scale.x, m_offset.y * scale.y};
        const Affine2 turn = Affine2::FromTRS({0, 0}, ft.Rotation(), {1, 1});
        const Vec3 target(turn.ApplyLinear(scaled), m_offset.z * scale.z);
        m_lerpOffset = Lerp(m_lerpOffset, target, dt * OFFSET_LERP_RATE);
        const Vec3 point = FollowedPoint(*followed);
        p = snap ? point + target : Lerp(p, point + m_lerpOffset, m_maxSpeed * dt);
    }
    if (m_shakeDuration > 0) {
        // The strength stays constant until the time runs out. The jolt goes into the stored
        // position, so the next frame eases from the shaken place.
        m_shakeDuration -= dt;
        Vec2 direction{Random::Range(-1, 1), Random::Range(-1, 1)};
        Utils::NormalizeMag(direction);
        p += Vec3(direction * m_shakeIntensity, 0);
    }
    transform().SetPosition(p);
}

} // namespace sl
