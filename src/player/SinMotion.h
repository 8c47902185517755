#pragma once
// A sinusoidal wobble of an object's position, rotation and scale, or a steady spin, laid on
// top of whatever else moves the object.

#include "platform/scene/GameObject.h"

namespace sl {

class SinMotion : public Behaviour {
    SL_COMPONENT(SinMotion, Behaviour)
public:
    /// Magnitudes at or below this do nothing.
    static constexpr float MAG_THRESHOLD = 1e-5f;
    /// A rotation magnitude above this selects a steady spin.
    static constexpr float SPIN_THRESHOLD = 359;

    static void Describe(TypeBuilder<SinMotion>& b);

    float GetTimer() const { return m_timer; }

    void Start() override;
    void Update() override;

    // Level data.
    Vec2 m_positionMag{};
    Vec2 m_positionDelta{};
    float m_rotationMag = 0;
    float m_rotationDelta = 0;
    Vec2 m_scaleMag{};
    Vec2 m_scaleDelta{};

private:
    void MovePosition();
    void MoveRotation(float dt);
    void MoveScale();

    Vec3 m_originalPosition{}, m_cachedPosition{};
    float m_originalAngle = 0, m_cachedAngle = 0;
    Vec3 m_originalScale{}, m_cachedScale{};
    float m_timer = 0;
};

} // namespace sl
