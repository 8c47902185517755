#pragma once
// The level's world singleton: the wind, the camera that names the view, and the ambient
// objects (`OceanParticle` kinds) spawned around the view at random intervals. Ambient
// effects that remove themselves once died out are kept and spawned again instead, made
// before the level starts, so a level makes no new objects for them.

#include "core/MinMaxRange.h"
#include "core/Singleton.h"
#include "platform/render/Camera.h"
#include "player/ParticleEffect.h"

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

    void Start() override;
    void Update() override;

    // Level data.
    Ref<Camera> m_gameCamera;
    float m_windSpeed = 100;
    float m_windAngle = -35;
    std::vector<OceanParticle> m_particles;

private:
    /// An ambient effect kept once died out, to be spawned again.
    struct Pooled {
        Ref<ParticleEffect> effect;
        Ref<GameObject> from; // its template
    };

    void UpdateWind();
    /// Copies of each ambient effect that ends by itself made before the level starts, so that
    /// spawns take them instead of copying the template.
    void FillPool();
    void Spawn(GameObject& templ);
    /// A died-out pooled copy of `templ` played again, or a new copy (pooled when it is an
    /// effect that would remove itself).
    GameObject& Take(GameObject& templ);

    Vec2 m_windVelocity{};
    std::vector<Pooled> m_pool;
};

} // namespace sl
