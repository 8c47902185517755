#pragma once
// A 2D rigid body: the colliders on its object and below it (down to the next rigid body)
// move with it as one body. Values set before the physics world has taken the body in are
// used when it does.

#include "platform/math/Vec.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/scene/Component.h"

namespace sl {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Constraint flags, combined by bitwise or.
enum RigidbodyConstraints2D : int {
    kConstraintsNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezeRotation = 4,
    kFreezeAll = 7,
};

/// Level data names the type ("Dynamic", "Kinematic", "Static") or gives its number.
template <>
struct FieldCodec<RigidbodyType2D> : PlainCodec<RigidbodyType2D> {
    static void Read(const DataNode& n, RigidbodyType2D& v, LoadContext& ctx);
};

class Rigidbody2D : public Component {
    SL_COMPONENT(Rigidbody2D, Component)
public:
    ~Rigidbody2D() override;

    static void Describe(TypeBuilder<Rigidbody2D>& b) {
        using namespace physics;
        b.Field("bodyType", &Rigidbody2D::m_bodyType)
            .Field("velocity", &Rigidbody2D::m_velocity, {-kMaxSpeed, kMaxSpeed})
            .Field("angularVelocity", &Rigidbody2D::m_angularVelocity,
                   {-kMaxAngularSpeed, kMaxAngularSpeed})
            .Field("gravityScale", &Rigidbody2D::m_gravityScale, {-kMaxFactor, kMaxFactor})
            .Field("constraints", &Rigidbody2D::m_constraints, {0, kFreezeAll})
            .Field("mass", &Rigidbody2D::m_mass, {0, kMaxMass})
            .Field("useAutoMass", &Rigidbody2D::m_useAutoMass)
            .Field("drag", &Rigidbody2D::m_drag, {0, kMaxFactor})
            .Field("angularDrag", &Rigidbody2D::m_angularDrag, {0, kMaxFactor});
    }

    RigidbodyType2D BodyType() const { return m_bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return m_bodyType == RigidbodyType2D::Kinematic; }

    /// World units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float GravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    int Constraints() const { return m_constraints; }
    void SetConstraints(int flags);

    /// The mass in kilograms; with auto mass it comes from the colliders' areas instead.
    float Mass() const;
    void SetMass(float mass);
    float Drag() const { return m_drag; }
    void SetDrag(float drag);

    /// Where the body is (world units), as of the last step or move.
    Vec2 Position() const;
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    PhysicsHandle& Handle() { return m_handle; }
    const PhysicsHandle& Handle() const { return m_handle; }
    bool UseAutoMass() const { return m_useAutoMass; }
    void SetUseAutoMass(bool on);
    /// The mass as set, whatever the body's current mass.
    float MassSetting() const { return m_mass; }
    float AngularDrag() const { return m_angularDrag; }

private:
    RigidbodyType2D m_bodyType = RigidbodyType2D::Dynamic;
    Vec2 m_velocity{};
    float m_angularVelocity = 0;
    float m_gravityScale = 1;
    int m_constraints = kConstraintsNone;
    float m_mass = 1;
    bool m_useAutoMass = false;
    float m_drag = 0;
    float m_angularDrag = 0.05f;
    PhysicsHandle m_handle;
};

} // namespace sl
