// World ambience and the small level components: the wind, ambient objects spawned around
// the view on the scene clock with a period drawn anew after each spawn, the sinusoidal
// wobble and spin, self-removing particle effects, and the small display fixes.

#include "support/EngineFixture.h"

#include "platform/app/Random.h"
#include "platform/base/Log.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/TextLabel.h"
#include "player/ParticleEffect.h"
#include "player/PlayerTypes.h"
#include "player/RestoreAnchor.h"
#include "player/SinMotion.h"
#include "player/SystemGame.h"
#include "player/TextLineBreak.h"
#include "player/TextMeshDepthHack.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace sl;

namespace {

// Groups the tests of SystemGame and SinMotion. Templates live in a scene of their own, so they
// are neither counted among the objects of the running scene nor among the children that a
// SystemGame gathers.
class Ambience : public sl::test::EngineFixture {
protected:
    Ambience() {
        // A fixed seed makes the random draws repeat from run to run, so the lower bounds on spawn
        // counts below cannot fail by chance.
        Random::Seed(7);
        templates.CreateObject("Gull");
    }
    // Builds the system with its camera already set and no entries. Tests fill m_particles
    // afterwards, before they run the first frame.
    SystemGame& Game() {
        GameObject& o = scene.CreateObject("SystemGame");
        auto& game = o.AddComponent<SystemGame>();
        game.m_gameCamera = &scene.CreateObject("Camera").AddComponent<Camera>();
        return game;
    }
    // A game whose one ambient entry is a mote: one particle of `life` seconds, then the
    // effect ends by itself; spawned with the period `every`.
    SystemGame& MoteGame(float life, MinMaxRange every) {
        // With no steady emission and a single burst of one particle at time 0, a copy's
        // ParticleCount() is either 0 or 1. The tests rely on this: a rise from one frame to the
        // next means exactly one spawn.
        GameObject& mote = templates.CreateObject("Mote");
        auto& system = mote.AddComponent<ParticleSystem>();
        system.emissionRate = 0;
        system.bursts = {{0, 1}};
        system.looping = false;
        system.duration = 0.1f;
        system.startLifetime = {life, life};
        mote.AddComponent<ParticleSystemRenderer>();
        mote.AddComponent<ParticleEffect>().m_destroyAutomatically = true;
        SystemGame& game = Game();
        SystemGame::OceanParticle entry;
        entry.m_template = &mote;
        entry.m_frequency = every;
        game.m_particles = {entry};
        return game;
    }
    // Spawned objects are parented to the system, so its child count stands for the spawns. For
    // particle effects it counts copies instead, including those waiting switched off.
    int Spawned(const SystemGame& game) const { return game.transform().ChildCount(); }
    Scene templates{Scene::Kind::Inert};
};

// The first pair of values is a speed of 100 at -35 degrees: 100 * cos(-35) = 81.915 and 100 *
// sin(-35) = -57.358. Changing the fields takes effect only with the next frame, which recomputes
// the velocity.
TEST_F(Ambience, TheWindFollowsItsSpeedAndAngleFromFrameToFrame) {
    Game();
    Frames(1);
    EXPECT_NEAR(SystemGame::GetWindVelocity().x, 81.915f, 1e-3f);
    EXPECT_NEAR(SystemGame::GetWindVelocity().y, -57.358f, 1e-3f);
    SystemGame::Get()->m_windAngle = 90;
    SystemGame::Get()->m_windSpeed = 10;
    Frames(1);
    EXPECT_NEAR(SystemGame::GetWindVelocity().x, 0, 1e-4f);
    EXPECT_NEAR(SystemGame::GetWindVelocity().y, 10, 1e-4f);
}

TEST_F(Ambience, AnEntrySpawnsWhenTheSceneClockCrossesItsPeriodAndThenDrawsANewOne) {
    SystemGame& game = Game();
    // The range is left at its default, which the checks at the end expect to give periods from 1
    // to 2 seconds.
    SystemGame::OceanParticle gull;
    gull.m_template = templates.FindObject("Gull");
    SystemGame::OceanParticle none; // no template: never spawns, never redrawn
    none.m_frequency = MinMaxRange(0.25f);
    game.m_particles = {gull, none};
    std::vector<float> periods;
    for (int frame = 1; frame <= 600; ++frame) {
        // Read before the frame runs, because a spawn replaces the value within that frame.
        const float period = game.m_particles[0].m_frequency.Value();
        const int before = Spawned(game);
        Frames(1);
        const float t = Time::timeSinceLevelLoad();
        // The remainder drops only when the clock passes a multiple of the period. With a period
        // of 1.5, going from 1.49 to 1.507 takes it from 1.49 to 0.007: crossed. Multiples count
        // from the level's start, not from the previous spawn.
        const bool crossed = std::fmod(t, period) < std::fmod(t - Time::deltaTime(), period);
        ASSERT_EQ(Spawned(game) - before, crossed ? 1 : 0) << "frame " << frame;
        if (crossed) {
            periods.push_back(period);
            EXPECT_NE(game.m_particles[0].m_frequency.Value(), period) << "drawn anew";
        }
    }
    // 600 frames are ten seconds, and the next multiple of a new period is at most 2 s away, so
    // three spawns are well within reach. The check also keeps the loop below from passing on an
    // empty list.
    ASSERT_GE(periods.size(), 3u);
    for (float p : periods) {
        EXPECT_GE(p, 1);
        EXPECT_LE(p, 2);
    }
    EXPECT_EQ(game.m_particles[1].m_frequency.Value(), 0.25f);
}

TEST_F(Ambience, SpawnedObjectsAppearAroundTheViewUnderTheSystem) {
    SystemGame& game = Game();
    SystemGame::OceanParticle gull;
    gull.m_template = templates.FindObject("Gull");
    // A period of two frames gives about 150 spawns in the 300 frames; asking for 100 leaves room
    // for rounding at the crossings.
    gull.m_frequency = MinMaxRange(1.0f / 30);
    game.m_particles = {gull};
    Frames(300);
    ASSERT_GE(Spawned(game), 100);
    // The view is 640 x 360 around (0, 0); one view more on every side.
    float minX = 1e9f, maxX = -1e9f;
    for (const Transform* t : game.transform().Children()) {
        const Vec3 p = t->Position();
        EXPECT_EQ(t->gameObject().Name(), "Gull");
        EXPECT_GE(p.x, -960.01f);
        EXPECT_LE(p.x, 960.01f);
        EXPECT_GE(p.y, -540.01f);
        EXPECT_LE(p.y, 540.01f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // The view ends at x = -320 and 320, so these bounds lie half a view width outside it.
    // Spawning only within the view, or just past its edge, would fail here.
    EXPECT_LT(minX, -640) << "also beyond the view";
    EXPECT_GT(maxX, 640);
}

// A mote that dies out is switched off and spawned again: a steady level makes no new objects.
TEST_F(Ambience, AmbientEffectsThatDieOutAreSpawnedAgainNotCopied) {
    // The particle is gone 0.2 s after its burst, well before the next spawn at 0.5 s, so one copy
    // is enough for the whole run.
    SystemGame& game = MoteGame(0.2f, MinMaxRange(0.5f));
    int spawns = 0;
    int lit = 0; // particles of the spawned mote in the previous frame
    Ref<GameObject> first;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        ASSERT_LE(Spawned(game), 1) << "frame " << frame;
        if (Spawned(game) == 0) continue;
        GameObject& spawned = game.transform().Children()[0]->gameObject();
        if (!first) first = &spawned;
        ASSERT_EQ(&spawned, first.Get()) << "the first copy, again, at frame " << frame;
        // Going from 0 to 1 marks a respawn, since the object itself stays the same and the child
        // count no longer tells.
        const int count = spawned.GetComponent<ParticleSystem>()->ParticleCount();
        if (count > lit) ++spawns;
        lit = count;
    }
    // Ten seconds hold 20 periods of 0.5 s; two are allowed to be missed at the ends.
    EXPECT_GE(spawns, 18) << "a burst every half second";
}

// Copies of a mote are made before the level starts, as many as its life and the spawn
// period's minimum call for, so spawning in the level copies nothing.
TEST_F(Ambience, AmbientEffectsAreCopiedBeforeTheLevelStarts) {
    SystemGame& game = MoteGame(0.4f, MinMaxRange(0.1f, 0.3f));
    Frames(1);
    ASSERT_EQ(Spawned(game), 9) << "twice a life of 0.4 s over the period's 0.1 s, and one";
    // Taken after the copies have been made, so a single further copy in the next ten seconds
    // changes the number.
    const size_t objects = scene.Objects().size();
    // Lives overlap here: a particle lasts 0.4 s while spawns may come 0.1 s apart. Each copy
    // therefore needs its own previous count.
    std::vector<int> lit(9, 0); // each copy's particles in the previous frame
    int spawns = 0;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        for (int i = 0; i < 9; ++i) {
            const GameObject& copy = game.transform().Children()[i]->gameObject();
            const int count = copy.GetComponent<ParticleSystem>()->ParticleCount();
            spawns += count > lit[i];
            lit[i] = count;
        }
    }
    EXPECT_EQ(scene.Objects().size(), objects) << "no copy made in the level";
    // Even if each period drawn were the longest, ten seconds would hold 33 spawns.
    EXPECT_GE(spawns, 30) << "a spawn at least every 0.3 s";
}

// The scale is set before the component is added, so SinMotion meets a mirrored or enlarged object
// from its first moment.
SinMotion& Motion(Scene& scene, Vec3 scale = {1, 1, 1}) {
    GameObject& o = scene.CreateObject("Buoy");
    o.transform().SetLocalScale(scale);
    return o.AddComponent<SinMotion>();
}

// Sixty frames are one second, so a delta of 90 is read as degrees per second. Only the difference
// from the first frame is compared, which leaves the starting angle out.
TEST_F(Ambience, ASpinAboveThreeFiftyNineTurnsSteadilyAndMirroredTheOtherWay) {
    SinMotion& spin = Motion(scene);
    spin.m_rotationMag = 360;
    spin.m_rotationDelta = 90;
    SinMotion& mirrored = Motion(scene, {-1, 1, 1});
    mirrored.m_rotationMag = 360;
    mirrored.m_rotationDelta = 90;
    Frames(1);
    const float a = spin.transform().Rotation(), b = mirrored.transform().Rotation();
    Frames(60);
    EXPECT_NEAR(spin.transform().Rotation() - a, 90, 1e-2f);
    EXPECT_NEAR(mirrored.transform().Rotation() - b, -90, 1e-2f);
}

// The limit itself still wobbles. Here the delta is in radians per second: at a timer of 0.5 the
// angle is 359 * sin(1), about 302 degrees, so the rotation has to come back without being wrapped
// at 180.
TEST_F(Ambience, AtThreeFiftyNineItWobblesInsteadOfSpinning) {
    SinMotion& wobble = Motion(scene);
    wobble.m_rotationMag = 359;
    wobble.m_rotationDelta = 2;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const float expected = 359 * std::sin(2 * wobble.GetTimer());
        EXPECT_NEAR(wobble.transform().Rotation(), expected, 1e-2f);
    }
}

// Moves its object right by one unit a frame, before the wobble runs.
class Drift : public Behaviour {
    SL_COMPONENT(Drift, Behaviour)
public:
    void Update() override { transform().SetPosition(transform().Position() + Vec3{1, 0, 0}); }
};

// Drift moves x while the wobble acts on y alone. A wobble that wrote back a remembered start
// position would hold x at 5, and one that added its full offset every frame would let y run away
// from 7.
TEST_F(Ambience, AWobbleAddsToWhatElseMovesTheObject) {
    GameObject& o = scene.CreateObject("Buoy");
    o.transform().SetPosition({5, 7, 0});
    o.AddComponent<Drift>();
    SinMotion& wobble = o.AddComponent<SinMotion>();
    wobble.m_positionMag = {0, 3};
    wobble.m_positionDelta = {0, 4};
    for (int i = 1; i <= 40; ++i) {
        Frames(1);
        EXPECT_NEAR(o.transform().Position().x, 5.0f + static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(o.transform().Position().y, 7 + 3 * std::sin(4 * wobble.GetTimer()), 1e-3f);
    }
}

// With a magnitude of 0.1 the scale swings by 0.1 around 0.9, so from 0.8 to 1, whatever it was
// set to before; the 2 given here must vanish in the first frame.
TEST_F(Ambience, AScaleWobbleSwingsBetweenOneMinusTwiceTheMagnitudeAndOneFromTheFirstFrame) {
    SinMotion& pulse = Motion(scene, {2, 2, 1});
    pulse.m_scaleMag = {0.1f, 0.1f};
    pulse.m_scaleDelta = {3, 3};
    float low = 2, high = 0;
    // 200 frames at 3 radians per second make about 10 radians, more than a full turn, so both
    // ends of the swing are reached.
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        const Vec3 s = pulse.transform().LocalScale();
        if (i == 0) {
            EXPECT_LE(s.x, 1.0f) << "the set-up scale does not enter";
        }
        EXPECT_GE(s.x, 0.8f - 1e-4f);
        EXPECT_LE(s.x, 1.0f + 1e-4f);
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.z, 1);
        low = std::min(low, s.x);
        high = std::max(high, s.x);
    }
    EXPECT_LT(low, 0.81f);
    EXPECT_GT(high, 0.99f);
}

class Effects : public sl::test::EngineFixture {
protected:
    // Emission lasts 0.2 s and each particle 0.3 s, so an effect left alone is empty after 0.5 s,
    // or 30 frames. The tests wait 60. A rate of 0 gives an effect that never emits.
    ParticleEffect& Effect(float rate) {
        GameObject& o = scene.CreateObject("Splash");
        auto& system = o.AddComponent<ParticleSystem>();
        system.emissionRate = rate;
        system.looping = false;
        system.duration = 0.2f;
        system.startLifetime = {0.3f, 0.3f};
        o.AddComponent<ParticleSystemRenderer>();
        return o.AddComponent<ParticleEffect>();
    }
    static bool Drawn(const ParticleEffect& e) {
        return e.GetComponent<ParticleSystemRenderer>()->Enabled();
    }
};

TEST_F(Effects, TheRendererIsOnOnlyWhileParticlesLive) {
    ParticleEffect& idle = Effect(0);
    ParticleEffect& busy = Effect(120);
    Frames(3);
    EXPECT_FALSE(Drawn(idle)) << "nothing emitted yet";
    EXPECT_TRUE(Drawn(busy));
    Frames(60);
    EXPECT_FALSE(Drawn(busy)) << "died out";
    EXPECT_FALSE(busy.gameObject().IsDestroyPending()) << "kept: not set to remove itself";
}

// Covers three ways out: dying out unaided, StopAndDestroy() waiting for the last particles, and
// StopAndDestroy() removing the object by the next frame. The second effect loops, so without the
// call it would go on emitting.
TEST_F(Effects, AnEffectRemovesItselfOnceDiedOutOrAtOnceWhenToldTo) {
    ParticleEffect& automatic = Effect(120);
    automatic.m_destroyAutomatically = true;
    ParticleEffect& stopped = Effect(120);
    stopped.GetComponent<ParticleSystem>()->looping = true;
    ParticleEffect& instant = Effect(120);
    instant.m_destroyInstantly = true;
    // Ref turns false once its object is destroyed, whereas the plain references above must not be
    // used after that.
    const Ref<GameObject> a(automatic.gameObject()), s(stopped.gameObject()),
        i(instant.gameObject());
    Frames(5);
    stopped.StopAndDestroy();
    instant.StopAndDestroy();
    Frames(1);
    EXPECT_FALSE(i);
    EXPECT_TRUE(a && s) << "their particles still live";
    Frames(60);
    EXPECT_FALSE(a);
    EXPECT_FALSE(s);
}

TEST_F(Effects, APreWarmedEffectHasParticlesInItsFirstFrame) {
    ParticleEffect& warm = Effect(120);
    warm.m_startSimulatedOffsetTime = 0.1f;
    // Stopped by hand, so the particles and the playing state seen after one frame must come from
    // the effect's own start. A tenth of a second at 120 per second is about 12 particles.
    warm.GetComponent<ParticleSystem>()->Stop();
    Frames(1);
    EXPECT_GT(warm.GetComponent<ParticleSystem>()->ParticleCount(), 0);
    EXPECT_TRUE(warm.GetComponent<ParticleSystem>()->IsPlaying());
}

TEST_F(Effects, TheDisplayFixesSetTheirOneValue) {
    GameObject& text = scene.CreateObject("Text");
    text.AddComponent<MeshRenderer>();
    text.AddComponent<TextMeshDepthHack>();
    // Checked without running a frame: the order is set as soon as the component is added, and the
    // renderer has to be there first.
    EXPECT_EQ(text.GetComponent<MeshRenderer>()->SortingOrder(), -9);

    GameObject& arm = scene.CreateObject("Arm");
    arm.AddComponent<Rigidbody2D>();
    auto& hinge = arm.AddComponent<HingeJoint2D>();
    hinge.SetConnectedAnchor({3, 4});
    arm.AddComponent<RestoreAnchor>();
    // Unlike the sorting order, this takes a frame. Turning automatic configuration off must leave
    // the anchor at the value set by hand.
    Frames(1);
    EXPECT_FALSE(hinge.AutoConfigureConnectedAnchor());
    EXPECT_EQ(hinge.ConnectedAnchor(), (Vec2{3, 4}));
}

// The third character is replaced, not pushed along: the space of "GO HOME" becomes the break, and
// "ABC" loses its C. Texts of fewer than three characters stay as they are.
TEST_F(Effects, TheTitleLabelBreaksAtItsThirdCharacterAndLeavesShortTextsAlone) {
    std::vector<std::string> log;
    Log::SetSink([&](LogLevel, std::string_view line) { log.emplace_back(line); });
    // Fills the type registry; the lookup of "test" below, the registered name of TextLineBreak,
    // depends on it.
    RegisterPlayerTypes();
    struct Case {
        std::string text, shown;
    };
    for (const Case& c :
         {Case{"GO HOME", "GO\nHOME"}, Case{"ABC", "AB\n"}, Case{"AB", "AB"}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        GameObject& o = scene.CreateObject("Title");
        auto& label = o.AddComponent<TextLabel>();
        label.SetText(c.text);
        const TypeInfo* byName = TypeInfo::FindByName("test"); // as level data names it
        ASSERT_NE(byName, nullptr);
        auto& splitter = dynamic_cast<TextLineBreak&>(*o.AddComponent(*byName));
        // Drops what was logged during set-up, so that the first two lines are the splitter's: the
        // text, then its length, such as "GO HOME" and "7".
        log.clear();
        Frames(1);
        EXPECT_EQ(label.Text(), c.shown);
        // Both fields keep the text as it was before the break went in.
        EXPECT_EQ(splitter.str, c.text);
        EXPECT_EQ(splitter.str2, c.text);
        ASSERT_GE(log.size(), 5u);
        EXPECT_EQ(log[0], c.text);
        EXPECT_EQ(log[1], std::to_string(c.text.size()));
    }
    Log::SetSink({});
}

} // namespace
