#pragma once
// A minimal 3D rigid body: a velocity and a kinematic flag. The game's physics is 2D; this body
// exists so that the pause can hold 3D bodies still and restore them.

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

namespace sl {

class Rigidbody3D : public Component {
    SL_COMPONENT(Rigidbody3D, Component)
public:
    static void Describe(TypeBuilder<Rigidbody3D>& b) {
        b.Field("velocity", &Rigidbody3D::m_velocity)
            .Field("isKinematic", &Rigidbody3D::m_kinematic);
    }

    Vec3 Velocity() const { return m_velocity; }
    void SetVelocity(Vec3 v) { m_velocity = v; }
    bool IsKinematic() const { return m_kinematic; }
    void SetKinematic(bool kinematic) { m_kinematic = kinematic; }
    bool IsSleeping() const { return m_sleeping; }
    void Sleep() { m_sleeping = true; }
    void WakeUp() { m_sleeping = false; }

private:
    Vec3 m_velocity{};
    bool m_kinematic = false;
    bool m_sleeping = false;
};

} // namespace sl
