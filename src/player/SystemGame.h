#pragma once
// The level's world singleton: the wind, the camera that names the view, and the ambient
// objects (`OceanParticle` kinds) spawned around the view at random intervals.

#include "core/MinMaxRange.h"
#include "core/Singleton.h"
#include "platform/render/Camera.h"

#include <vector>

namespace sl {

class SystemGame : public Singleton<SystemGame> {
    SL_COMPONENT(SystemGame, Behaviour)
public:
    /// One kind of ambient object and its spawn period, drawn anew after every spawn.
    struct OceanParticle {
        Ref<GameObject> m_template;
        MinMaxRange m_frequency{1, 2};
        static void DescribeFields(FieldSet<OceanParticle>& f);
    };

    static void Describe(TypeBuilder<SystemGame>& b);

    static float GetWindSpeed();
    static float GetWindAngle();
    static Vec2 GetWindVelocity();
    static Camera* GetGameCamera();

    void Start() override { UpdateWind(); }
    void Update() override;

    // Level data.
    Ref<Camera> m_gameCamera;
    float m_windSpeed = 100;
    float m_windAngle = -35;
    std::vector<OceanParticle> m_particles;

private:
    void UpdateWind();
    void Spawn(const GameObject& templ);

    Vec2 m_windVelocity{};
};

} // namespace sl
