#pragma once
// Keeps the level's camera on the player: it follows the centre of the body's blocks (not the
// root, so the view stays centred as the body stretches), eases towards it with an offset in
// the followed object's frame, and can shake.

#include "platform/scene/GameObject.h"

#include <vector>

namespace sl {

class FollowCamera : public Behaviour {
    SL_COMPONENT(FollowCamera, Behaviour)
public:
    /// Rate at which the offset eases towards its target, per second.
    static constexpr float OFFSET_LERP_RATE = 15;

    static void Describe(TypeBuilder<FollowCamera>& b);

    void SetFollowTransform(Transform* follow);
    /// Replaces a shake in progress.
    void Shake(float duration, float intensity);
    void UpdatePosition(bool snap);

    float GetShakeDuration() const { return m_shakeDuration; }
    Vec3 GetLerpOffset() const { return m_lerpOffset; }
    /// The point followed now: the centre of the blocks, or the followed object.
    Vec3 FollowedPoint(const GameObject& followed);

    void Start() override { UpdatePosition(true); }
    void Update() override { UpdatePosition(false); }

    // Level data.
    Ref<GameObject> m_followTransform;
    Vec3 m_offset{};
    float m_maxSpeed = 10;

private:
    float m_shakeDuration = 0;
    float m_shakeIntensity = 0;
    Vec3 m_lerpOffset{};
    std::vector<Vec3> m_blockPositions;
};

} // namespace sl
