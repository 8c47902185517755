/*
 * Each frame the three Move methods first fold what others did to the transform since the last
 * frame into a base, then write that base plus a sine offset. Update links the frames: it advances
 * the shared timer before the moves and caches the resulting transform after them, so that the
 * next difference holds only outside changes and not the wobble itself.
 */
#include "player/SinMotion.h"

#include "platform/app/Random.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace sl {

namespace {
// Spreads the phases of like objects so that they do not move in step.
constexpr float TIMER_START_MAX = 60;

// One axis above the threshold is enough; a negative magnitude counts as none.
bool Above(Vec2 mag) {
    return mag.x > SinMotion::MAG_THRESHOLD || mag.y > SinMotion::MAG_THRESHOLD;
}
} // namespace

void SinMotion::Describe(TypeBuilder<SinMotion>& b) {
    b.Field("m_positionMag", &SinMotion::m_positionMag)
        .Field("m_positionDelta", &SinMotion::m_positionDelta)
        .Field("m_rotationMag", &SinMotion::m_rotationMag)
        .Field("m_rotationDelta", &SinMotion::m_rotationDelta)
        .Field("m_scaleMag", &SinMotion::m_scaleMag)
        .Field("m_scaleDelta", &SinMotion::m_scaleDelta);
}

void SinMotion::Start() {
    m_timer = Random::Range(0, TIMER_START_MAX);
    m_originalPosition = transform().Position();
    m_originalAngle = transform().Rotation();
    // Zero, not the current scale: MoveScale brings its own 1, so this base holds only later
    // changes by others.
    m_originalScale = {};
    m_cachedPosition = m_originalPosition;
    m_cachedAngle = m_originalAngle;
    m_cachedScale = transform().LocalScale();
}

void SinMotion::Update() {
    const float dt = Time::deltaTime();
    m_timer += dt;
    MovePosition();
    MoveRotation(dt);
    MoveScale();
    m_cachedPosition = transform().Position();
    m_cachedAngle = transform().Rotation();
    m_cachedScale = transform().LocalScale();
}

void SinMotion::MovePosition() {
    // Movement by others since the last frame is taken over into the base.
    m_originalPosition += transform().Position() - m_cachedPosition;
    if (!Above(m_positionMag)) return;
    transform().SetPosition(m_originalPosition +
                            Vec3{m_positionMag.x * std::sin(m_positionDelta.x * m_timer),
                                 m_positionMag.y * std::sin(m_positionDelta.y * m_timer), 0});
}

void SinMotion::MoveRotation(float dt) {
    m_originalAngle += transform().Rotation() - m_cachedAngle;
    if (m_rotationMag <= MAG_THRESHOLD) return;
    float angle = 0;
    // The spin adds to the base itself: a delta of 90 over 0.5 s turns it by 45. An x scale of 0
    // or less flips the sign of the angle written, not of the base.
    if (m_rotationMag > SPIN_THRESHOLD) {
        m_originalAngle += dt * m_rotationDelta;
        angle = transform().LocalScale().x <= 0 ? -m_originalAngle : m_originalAngle;
    } else {
        angle = m_originalAngle + m_rotationMag * std::sin(m_rotationDelta * m_timer);
    }
    transform().SetRotation(angle);
}

void SinMotion::MoveScale() {
    const Vec3 local = transform().LocalScale();
    m_originalScale += local - m_cachedScale;
    if (!Above(m_scaleMag)) return;
    // A magnitude of 0.1 swings between 0.8 and 1, so the wobble shrinks the object from its full
    // size instead of swinging evenly around it.
    const float x = 1 - m_scaleMag.x + m_scaleMag.x * std::sin(m_scaleDelta.x * m_timer);
    const float y = 1 - m_scaleMag.y + m_scaleMag.y * std::sin(m_scaleDelta.y * m_timer);
    transform().SetLocalScale({m_originalScale.x + x, m_originalScale.y + y, local.z});
}

} // namespace sl
