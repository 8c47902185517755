/*
 * Simulates particles in small time steps. Update passes the frame's time to Step, and Simulate
 * feeds the same Step in short slices. Step ages and moves the live particles, removes the dead,
 * emits new ones from the bursts and the steady rate, then sets colour and size from age. Play and
 * Stop only switch emission, so live particles carry on after a Stop. Random values come from a
 * state private to the system, which must be seeded before anything is emitted.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/math/Angle.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sl {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& b) {
    using P = ParticleSystem;
    b.Field("emissionRate", &P::emissionRate, {0, kMaxParticleCount})
        .Field("duration", &P::duration, {kShortestDuration, kLongestSeconds})
        .Field("looping", &P::looping)
        .Field("playOnAwake", &P::m_playOnAwake)
        .Field("worldSpace", &P::m_worldSpace)
        .Field("startLifetime", &P::startLifetime, {0, kLongestSeconds})
        .Field("startSpeed", &P::startSpeed, {-kLargest, kLargest})
        .Field("startSize", &P::startSize, {0, kLargest})
        .Field("startColor", &P::startColor)
        .Field("endColor", &P::endColor)
        .Field("endSize", &P::endSize, {0, kLargest})
        .Field("gravity", &P::gravity, {-kLargest, kLargest})
        .Field("direction", &P::direction, {-kLargest, kLargest})
        .Field("spread", &P::spread, {-kLargest, kLargest})
        .Field("maxParticles", &P::maxParticles, {0, kMaxParticleCount})
        .Field("bursts", &P::bursts)
        .Field("seed", &P::m_seed);
}

void ParticleSystem::Awake() {
    // Each system draws from its own sequence, so particles never disturb the game's random
    // numbers and a run repeats exactly.
    m_random = m_seed != 0 ? static_cast<uint32_t>(m_seed) : DefaultSeed();
    // Comes after seeding, since Play picks the default seed itself when the state is still 0.
    if (m_playOnAwake) Play();
}

uint32_t ParticleSystem::DefaultSeed() const {
    // The systems' count in the scene, not the object table's slot: a level built again (the
    // rewind's replay) makes its systems in the same order, but not in the same slots.
    const size_t count = gameObject().GetScene().Registry(StaticType()).size();
    // The constant keeps the state away from 0 for small counts; xorshift started at 0 would
    // return 0 for ever.
    return 0x9E3779B9u ^ static_cast<uint32_t>(count);
}

void ParticleSystem::Update() {
    Step(Time::deltaTime());
}

void ParticleSystem::Play() {
    // A Play without a Stop before it keeps the clock and the emission debt, so it does not begin
    // a new cycle.
    if (!m_playing) {
        m_time = 0;
        m_emitDebt = 0;
    }
    m_playing = true;
    if (m_random == 0) m_random = DefaultSeed();
}

void ParticleSystem::Stop() {
    m_playing = false;
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

float ParticleSystem::LongestPlay() const {
    if (looping) return std::numeric_limits<float>::infinity();
    // The last particle is born at the end of the emission (a burst's time) and lives at most
    // the longer end of the lifetimes.
    float lastBirth = -1;
    if (emissionRate > 0) lastBirth = duration;
    for (const ParticleBurst& b : bursts)
        if (b.count > 0 && b.time < duration) lastBirth = std::max(lastBirth, b.time);
    const float lifetime = std::max({1e-3f, startLifetime.x, startLifetime.y});
    // With duration 5, lifetimes up to 2 and a steady rate, the last birth is at 5 and the answer
    // 7. With just a burst at 1 it is max(5, 3) = 5. A negative lastBirth means nothing is ever
    // born.
    return lastBirth < 0 ? duration : std::max(duration, lastBirth + lifetime);
}

void ParticleSystem::ReserveForPlay() {
    // Bursts may all land within one life, and the steady emission adds its rate times a life.
    double most = std::ceil(emissionRate * std::max(startLifetime.x, startLifetime.y)) + 1;
    for (const ParticleBurst& b : bursts)
        most += b.count;
    // At rate 10, lives up to 2 seconds and one burst of 10, this is 21 + 10 = 31, unless
    // maxParticles is lower.
    m_particles.reserve(static_cast<size_t>(std::min(most, static_cast<double>(maxParticles))));
}

bool ParticleSystem::IsEmitting() const {
    // The playing flag stays set when a one-shot system runs out, so the time has to be checked as
    // well.
    return m_playing && (looping || m_time < duration);
}

void ParticleSystem::Simulate(float seconds) {
    constexpr float kStep = 1.0f / 60.0f;
    // Starts an idle, empty system; one that was stopped with live particles just lets them run
    // out.
    if (!m_playing && m_particles.empty()) Play();
    while (seconds > 0) {
        const float dt = std::min(kStep, seconds);
        Step(dt);
        seconds -= dt;
    }
}

int ParticleSystem::GetParticles(Particle* out, int capacity) const {
    const int n = std::min(capacity, ParticleCount());
    // A negative capacity copies nothing and returns 0.
    std::copy_n(m_particles.begin(), std::max(0, n), out);
    return std::max(0, n);
}

float ParticleSystem::Random01() {
    // xorshift32
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // The top 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
    return static_cast<float>(m_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are dropped, not held back for a later step.
    for (int i = 0; i < count && ParticleCount() < maxParticles; ++i)
        SpawnOne();
}

void ParticleSystem::SpawnOne() {
    Particle p;
    // Direction 90 with spread 30 gives angles from 75 to 105 degrees. The order of the random
    // draws here (angle, speed, lifetime, size) is part of what a seed reproduces; changing it
    // changes each run.
    const float angle = Radians(direction + (Random01() - 0.5f) * spread);
    const float speed = Between(startSpeed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // Local particles stay in the object's space, and its transform is applied when they are
    // drawn.
    if (m_worldSpace) {
        p.position = transform().Position().XY();
        p.velocity = transform().TransformVector(p.velocity);
    }
    // The floor keeps the age division in Step away from zero.
    p.lifetime = p.remaining = std::max(1e-3f, Between(startLifetime));
    p.size = p.birthSize = Between(startSize);
    p.color = startColor;
    m_particles.push_back(p);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    // Age, move and fade the live particles.
    for (Particle& p : m_particles) {
        p.remaining -= dt;
        // Velocity changes before position, so gravity already counts in the step's movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.remaining <= 0; });
    // Emission follows the ageing loop, so a newborn loses no lifetime in the step that creates
    // it.
    if (IsEmitting()) {
        const float from = m_time;
        m_time += dt;
        // The interval includes its start but not its end, so a burst on the edge between two
        // steps fires in just one of them.
        for (const ParticleBurst& b : bursts)
            if (b.time >= from && b.time < m_time && b.time < duration) Emit(b.count);
        // Carries fractions between steps: at rate 10 and steps of 0.016 the debt grows by 0.16,
        // so the seventh step reaches 1.12, emits one and keeps 0.12.
        m_emitDebt += emissionRate * dt;
        const int whole = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(whole);
        Emit(whole);
        if (looping && m_time >= duration) m_time = std::fmod(m_time, duration);
    }
    for (Particle& p : m_particles) {
        const float age = 1 - p.remaining / p.lifetime;
        p.color = {startColor.r + (endColor.r - startColor.r) * age,
                   startColor.g + (endColor.g - startColor.g) * age,
                   startColor.b + (endColor.b - startColor.b) * age,
                   startColor.a + (endColor.a - startColor.a) * age};
        // A birth size of 4 with endSize 0.5 is 3 at half its life. Newborns have age 0 and keep
        // their start values.
        p.size = p.birthSize * (1 + (endSize - 1) * age);
    }
}

} // namespace sl
