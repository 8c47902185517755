/*
 * Takes a particle system through its life: play, die out, then destroy the object or keep it for
 * reuse. Start caches the system and its renderer, and Update watches for the end of the play,
 * when it marks a pooled effect free or destroys the object. Park leaves an effect empty and free
 * for a pool; Restart clears that mark and plays it again.
 */
#include "player/ParticleEffect.h"

#include "platform/render/ParticleSystemRenderer.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <limits>

namespace sl {

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& b) {
    b.Field("m_destroyAutomatically", &ParticleEffect::m_destroyAutomatically)
        .Field("m_destroyInstantly", &ParticleEffect::m_destroyInstantly)
        .Field("m_startSimulatedOffsetTime", &ParticleEffect::m_startSimulatedOffsetTime);
}

void ParticleEffect::Start() {
    m_particleSystem = GetComponent<ParticleSystem>();
    m_renderer = GetComponent<ParticleSystemRenderer>();
    // A parked copy stays silent here. If Restart came before Start, m_free is already false but
    // the system was not cached yet, so this call gives the head start that Restart could not.
    if (!m_free) PlayFromStart();
}

void ParticleEffect::PlayFromStart() {
    ParticleSystem* system = m_particleSystem.Get();
    if (!system || m_startSimulatedOffsetTime <= 0) return;
    system->Simulate(m_startSimulatedOffsetTime);
    system->Play();
}

void ParticleEffect::Restart() {
    ParticleSystem* system = m_particleSystem.Get();
    m_free = false;
    if (!system) return;
    system->Stop();
    system->Clear();
    system->Play();
    PlayFromStart();
}

void ParticleEffect::Park() {
    m_pooled = m_free = true;
    // Looked up afresh, since a new copy can be parked before Start has filled m_particleSystem.
    if (ParticleSystem* system = GetComponent<ParticleSystem>()) {
        system->Stop();
        system->Clear();
        system->ReserveForPlay();
    }
}

float ParticleEffect::LongestPlay() const {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!system || !m_destroyAutomatically) return std::numeric_limits<float>::infinity();
    // A system that lives 5 with an offset of 2 gives 3; an offset of 7 gives 0, and a negative
    // offset counts as 0.
    return std::max(0.0f, system->LongestPlay() - std::max(0.0f, m_startSimulatedOffsetTime));
}

void ParticleEffect::StopAndDestroy() {
    if (m_destroyInstantly) {
        gameObject().GetScene().Destroy(gameObject());
        return;
    }
    if (ParticleSystem* system = m_particleSystem.Get()) {
        system->Stop();
        // Hands the removal to Update, which acts once the system is no longer alive.
        m_destroyAutomatically = true;
    }
}

void ParticleEffect::Update() {
    const ParticleSystem* system = m_particleSystem.Get();
    if (!system || !m_destroyAutomatically || system->IsAlive()) return;
    if (m_pooled)
        m_free = true;
    else
        gameObject().GetScene().Destroy(gameObject());
}

void ParticleEffect::LateUpdate() {
    const ParticleSystem* system = m_particleSystem.Get();
    ParticleSystemRenderer* renderer = m_renderer.Get();
    if (!system || !renderer) return;
    renderer->SetEnabled(system->ParticleCount() > 0);
}

} // namespace sl
