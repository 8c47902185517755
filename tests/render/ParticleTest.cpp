// Particle systems: emission, lifetime and the alive test, motion, change over life, reading
// the live particles, and drawing them.

#include "render/RenderFixture.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"

#include <limits>
#include <vector>

namespace sl::test {
namespace {

class Particles : public RenderFixture {
protected:
    // Returns a system that emits nothing by itself and whose particles stand still for exactly
    // one second, so a test switches on only what it measures. Ranges with equal ends leave
    // nothing to chance. Every object is called "Effect", so tests keep the returned reference
    // rather than look it up by name.
    ParticleSystem& AddSystem(Vec3 at = {}) {
        GameObject& o = scene.CreateObject("Effect");
        o.transform().SetPosition(at);
        auto& s = o.AddComponent<ParticleSystem>();
        s.emissionRate = 0;
        s.startSpeed = {0, 0};
        s.startLifetime = {1, 1};
        return s;
    }
};

TEST_F(Particles, BurstParticlesLiveTheirLifetimeAndThenTheSystemIsDead) {
    ParticleSystem& s = AddSystem();
    s.looping = false;
    s.duration = 0.5f;
    s.bursts = {{0, 5}};
    EXPECT_TRUE(s.IsPlaying()); // plays on creation
    EXPECT_TRUE(s.IsAlive());
    s.Simulate(0.1f);
    EXPECT_EQ(s.ParticleCount(), 5);
    // The burst particles are now 0.95 s old, just short of their one second, while the 0.5 s
    // emission is over. The next 0.1 s takes them to 1.05 s and past their end.
    s.Simulate(0.85f);
    EXPECT_EQ(s.ParticleCount(), 5);
    EXPECT_TRUE(s.IsAlive()); // done emitting, particles left
    EXPECT_FALSE(s.IsEmitting());
    s.Simulate(0.1f);
    EXPECT_EQ(s.ParticleCount(), 0);
    EXPECT_FALSE(s.IsAlive());
}

// How long a play stays alive at most, from its emission's end and its particles' lives:
// stepped in 60ths of a second, a system is found dead within two steps after it.
TEST_F(Particles, LongestPlayBoundsHowLongAPlayStaysAlive) {
    // `longest` is the emission's duration or the end of the last particle, whichever is later.
    // The late burst gives 0.6 + 0.8 = 1.4, beating the duration of 1. The steady rate can emit
    // until the very end, giving 0.5 + 0.4 = 0.9. A burst timed at 1.2 in a play of 1 adds
    // nothing, however long its particles would live.
    struct Case {
        const char* name;
        float duration, rate, lifetime;
        std::vector<ParticleBurst> bursts;
        float longest;
    };
    const Case cases[] = {
        {"a burst outliving the emission", 0.3f, 0, 0.9f, {{0, 1}}, 0.9f},
        {"the emission outliving its burst", 1, 0, 0.2f, {{0.5f, 2}}, 1},
        {"a late burst", 1, 0, 0.8f, {{0.2f, 1}, {0.6f, 3}}, 1.4f},
        {"a steady rate", 0.5f, 10, 0.4f, {}, 0.9f},
        {"a burst after the end never fires", 1, 0, 5, {{1.2f, 4}}, 1},
        {"nothing emitted", 0.7f, 0, 3, {}, 0.7f},
    };
    constexpr float kStep = 1.0f / 60;
    for (const Case& c : cases) {
        ParticleSystem& s = AddSystem();
        s.looping = false;
        s.duration = c.duration;
        s.emissionRate = c.rate;
        s.startLifetime = {c.lifetime, c.lifetime};
        s.bursts = c.bursts;
        EXPECT_FLOAT_EQ(s.LongestPlay(), c.longest) << c.name;
        float alive = 0;
        // The 10 s cap keeps a system that never dies from hanging the test; the upper bound below
        // then fails instead.
        while (s.IsAlive() && alive < 10) {
            s.Simulate(kStep);
            alive += kStep;
        }
        EXPECT_GT(alive, c.longest - kStep) << c.name;
        // Two steps of slack for noticing the death, and half a step more for the rounding that
        // builds up in `alive`.
        EXPECT_LT(alive, c.longest + 2.5f * kStep) << c.name;
    }
    // A looping system never stops emitting by itself, so no finite bound holds.
    ParticleSystem& looping = AddSystem();
    looping.looping = true;
    EXPECT_EQ(looping.LongestPlay(), std::numeric_limits<float>::infinity());
}

TEST_F(Particles, RateEmitsOverTimeAndStopEndsEmissionButNotTheParticles) {
    ParticleSystem& s = AddSystem();
    s.emissionRate = 10;
    s.startLifetime = {5, 5};
    s.Simulate(1.0f);
    // Ten a second for one second, give or take one for where in the interval the first particle
    // falls.
    EXPECT_NEAR(s.ParticleCount(), 10, 1);
    s.Stop();
    s.Simulate(1.0f);
    EXPECT_NEAR(s.ParticleCount(), 10, 1);
    EXPECT_TRUE(s.IsAlive());
    // The last particles were emitted by 1 s and live 5 s, so by 7 s all of them are gone.
    s.Simulate(5.0f);
    EXPECT_FALSE(s.IsAlive());
    s.maxParticles = 3;
    // Emit works on a stopped system too, but maxParticles still limits it: 10 asked for, 3 made.
    s.Emit(10);
    EXPECT_EQ(s.ParticleCount(), 3);
}

// GetParticles returns how many it wrote, which is the smaller of the live count and the buffer's
// size: 1 of 4 into one slot, 4 into eight, 0 into none.
TEST_F(Particles, ReadsLiveParticlesIntoACallersBuffer) {
    ParticleSystem& s = AddSystem();
    Particle one[1];
    EXPECT_EQ(s.GetParticles(one, 1), 0);
    s.Emit(4);
    EXPECT_EQ(s.GetParticles(one, 1), 1);
    Particle many[8];
    EXPECT_EQ(s.GetParticles(many, 8), 4);
    EXPECT_EQ(s.GetParticles(many, 0), 0);
}

TEST_F(Particles, SpeedDirectionAndGravityMoveThem) {
    ParticleSystem& s = AddSystem({100, 0, 0});
    s.startSpeed = {10, 10};
    s.direction = 0;
    s.spread = 0;
    s.gravity = {0, -10};
    s.startLifetime = {3, 3};
    s.Emit(1);
    s.Simulate(1.0f);
    ASSERT_EQ(s.ParticleCount(), 1);
    // Direction 0 points along +x, so x = 100 + 10 * 1. Gravity gives y = -10 * 1 / 2 = -5; the
    // tolerance leaves room for stepping in finite time slices.
    EXPECT_NEAR(s.Particles()[0].position.x, 110, 0.2);
    EXPECT_NEAR(s.Particles()[0].position.y, -5, 0.2);
}

TEST_F(Particles, LocalSimulationMovesWithTheObjectWorldDoesNot) {
    ParticleSystem& world = AddSystem();
    ParticleSystem& local = AddSystem();
    local.SetWorldSpace(false);
    for (ParticleSystem* s : {&world, &local}) {
        s->startSize = {2, 2};
        // The particle has to be emitted at the origin before the object moves, or both spaces
        // would give the same bounds. With size 2 its left edge is at -1 in world space and at 50
        // - 1 = 49 in local space.
        s->Emit(1);
        s->transform().SetPosition({50, 0, 0});
    }
    auto& worldRenderer = world.gameObject().AddComponent<ParticleSystemRenderer>();
    auto& localRenderer = local.gameObject().AddComponent<ParticleSystemRenderer>();
    EXPECT_NEAR(worldRenderer.Bounds().x, -1, 1e-4); // stays where it was emitted
    EXPECT_NEAR(localRenderer.Bounds().x, 49, 1e-4); // goes with its object
}

TEST_F(Particles, ColourAndSizeChangeOverLife) {
    ParticleSystem& s = AddSystem();
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    s.startSize = {4, 4};
    s.endSize = 0.5f;
    s.startLifetime = {2, 2};
    s.Emit(1);
    s.Simulate(1.0f);
    const Particle& p = s.Particles()[0];
    EXPECT_NEAR(p.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    // endSize multiplies the start size rather than replacing it: the size runs from 4 to 4 * 0.5
    // = 2, so it is 3 at half life. Read as an absolute size it would give 2.25.
    EXPECT_NEAR(p.size, 3, 0.05f);
}

TEST_F(Particles, RendererDrawsLiveParticlesOnly) {
    ParticleSystem& s = AddSystem({20, 0, 0});
    auto& r = s.gameObject().AddComponent<ParticleSystemRenderer>();
    s.startSize = {6, 6};
    s.startColor = kGreen;
    s.endColor = kGreen;
    Draw();
    EXPECT_TRUE(Near(At({20, 0}), kBlack));
    s.Emit(1);
    Draw();
    // The particle is 6 units wide and does not move, so it covers x from 17 to 23: the point at
    // 20 is inside and the one at 30 is clear of it.
    EXPECT_TRUE(Near(At({20, 0}), kGreen));
    EXPECT_TRUE(Near(At({30, 0}), kBlack));
    r.SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(At({20, 0}), kBlack));
}

} // namespace
} // namespace sl::test
