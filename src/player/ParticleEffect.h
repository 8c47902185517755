#pragma once
// A particle effect that can start pre-warmed, removes its object once it has died out, and
// hides its renderer while it has no live particle.

#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"

namespace sl {

class ParticleEffect : public Behaviour {
    SL_COMPONENT(ParticleEffect, Behaviour)
public:
    static void Describe(TypeBuilder<ParticleEffect>& b);

    /// Ends the effect: at once, or once its last particle has died.
    void StopAndDestroy();
    /// Pooled: once died out, the object is kept for its owner to play again instead of
    /// being destroyed (it stays active: switching objects on and off costs more).
    void SetPooled(bool pooled) { m_pooled = pooled; }
    /// A pooled effect that has died out.
    bool IsFree() const { return m_free; }
    /// Plays the effect again from its start, as a fresh copy would.
    void Restart();
    /// Made ahead of need for its owner's pool: pooled and free, with no particle and room
    /// kept for a play's, until Restart plays it.
    void Park();
    /// How long a play from its start stays alive at most (its system's, less the time played
    /// ahead at the start); infinite for an effect that does not end by itself.
    float LongestPlay() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Level data.
    bool m_destroyAutomatically = false;
    bool m_destroyInstantly = false;
    float m_startSimulatedOffsetTime = 0;

private:
    void PlayFromStart();

    Ref<ParticleSystem> m_particleSystem;
    Ref<ParticleSystemRenderer> m_renderer; // shown while a particle lives
    bool m_pooled = false;
    bool m_free = false;
};

} // namespace sl
