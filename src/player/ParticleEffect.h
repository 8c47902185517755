#pragma once
// A particle effect that can start pre-warmed, removes its object once it has died out, and
// hides its renderer while it has no live particle.

#include "platform/render/ParticleSystem.h"

#include <array>

namespace sl {

class ParticleEffect : public Behaviour {
    SL_COMPONENT(ParticleEffect, Behaviour)
public:
    static void Describe(TypeBuilder<ParticleEffect>& b);

    /// Ends the effect: at once, or once its last particle has died.
    void StopAndDestroy();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Level data.
    bool m_destroyAutomatically = false;
    bool m_destroyInstantly = false;
    float m_startSimulatedOffsetTime = 0;

private:
    Ref<ParticleSystem> m_particleSystem;
    // Receives at most one particle: the renderer switch only asks whether any lives.
    std::array<Particle, 1> m_particleBuffer{};
};

} // namespace sl
