#pragma once
// A particle system: emits particles at a rate and in bursts for a duration (looping or once),
// each with a lifetime, a start speed in a direction with a spread, a size and a colour that
// change over its life, under gravity, simulated in world space or in the object's own space.
// Its ParticleSystemRenderer draws the live particles.

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace sl {

// Level data's bounds: a system of more particles than this, or emitting more a second, is
// refused (each particle costs memory and time every frame).
inline constexpr double kMaxParticleCount = 10'000;
inline constexpr double kShortestDuration = 0.01; // seconds; a looping cycle of 0 never ends
inline constexpr double kLongestSeconds = 86'400;
inline constexpr double kLargest = 1e6; // speeds, sizes, angles

struct ParticleBurst {
    float time = 0;
    int count = 10;
    static void DescribeFields(FieldSet<ParticleBurst>& s) {
        s.Add("time", &ParticleBurst::time, {0, kLongestSeconds})
            .Add("count", &ParticleBurst::count, {0, kMaxParticleCount});
    }
};

/// One live particle; the position is in world space, or in the object's space for a local
/// simulation.
struct Particle {
    Vec2 position;
    Vec2 velocity;
    float lifetime = 1;  // seconds it lives in all
    float remaining = 1; // seconds it has left
    float size = 1;      // world units, now
    float birthSize = 1; // world units, when it was emitted
    Color color;         // now
};

class ParticleSystem : public Behaviour {
    SL_COMPONENT(ParticleSystem, Behaviour)
public:
    static void Describe(TypeBuilder<ParticleSystem>& b);

    void Play();
    /// Stops emitting; live particles run out their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Advances by `seconds` at once, in steps of at most a 60th of a second.
    void Simulate(float seconds);
    void Emit(int count);

    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const;
    /// Emitting, or with particles still alive.
    bool IsAlive() const { return IsEmitting() || !m_particles.empty(); }
    /// How long a play from its start stays alive at most, in seconds of its own time: found dead
    /// within two steps past that (a particle is born at the end of the step its time falls
    /// in); infinite for a looping system.
    float LongestPlay() const;
    /// Keeps room for the most particles a play can have alive at once, so that a play makes
    /// no allocation.
    void ReserveForPlay();
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    /// Copies up to `capacity` live particles into `out`; returns how many it copied.
    int GetParticles(Particle* out, int capacity) const;
    const std::vector<Particle>& Particles() const { return m_particles; }
    bool WorldSpace() const { return m_worldSpace; }
    /// Whether particles stay where they were emitted (world) or move with the object (local).
    void SetWorldSpace(bool world) { m_worldSpace = world; }

    // Settings, for code that builds a system.
    float emissionRate = 10;
    float duration = 5;
    bool looping = true;
    Vec2 startLifetime{1, 1}; // a range [min, max]
    Vec2 startSpeed{50, 50};
    Vec2 startSize{4, 4};
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float endSize = 1; // a factor of the start size at the end of a life
    Vec2 gravity{0, 0};
    float direction = 90; // degrees from +x
    float spread = 30;    // degrees around the direction
    int maxParticles = 1000;
    std::vector<ParticleBurst> bursts;

    void Awake() override;
    void Update() override;

private:
    uint32_t DefaultSeed() const;
    void Step(float dt);
    void SpawnOne();
    float Random01();
    float Between(Vec2 range) { return range.x + (range.y - range.x) * Random01(); }

    bool m_playOnAwake = true;
    bool m_worldSpace = true;
    int m_seed = 0;
    bool m_playing = false;
    float m_time = 0; // since play, within the current cycle
    float m_emitDebt = 0;
    uint32_t m_random = 0;
    std::vector<Particle> m_particles;
};

} // namespace sl
