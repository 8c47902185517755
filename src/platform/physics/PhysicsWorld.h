#pragma once
// The 2D physics of a scene, as an engine module: each fixed step it brings the Box2D world in
// line with the scene (bodies, colliders and hinges added, changed, moved or gone), steps it,
// writes the bodies' placements back and delivers the trigger events. The engine owner adds
// it with `engine.AddModule(world)`. Box2D stays inside this module.

#include "platform/base/EngineModule.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsDebug.h"
#include "platform/physics/PhysicsSettings.h"

#include <memory>

namespace sl {

class Component;
class Scene;

class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld(Scene& scene, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& Settings() const { return m_settings; }
    Scene& GetScene() const { return m_scene; }

    ModulePhase Phase() const override { return ModulePhase::Physics; }
    void FixedStep(float dt) override;
    /// Applies pending scene changes at once (queries do this themselves).
    void Sync();
    /// Starts again with an empty Box2D world that takes the scene in anew at the next sync,
    /// so a level built in the same order steps exactly as it did when it was first built.
    void Reset();

    Hit2D OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask = LayerMask::kEverything);
    Hit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                  int layerMask = LayerMask::kEverything);

    /// While on, query boxes are kept for the next DrawDebug.
    void SetDebugQueries(bool on);
    void DrawDebug(PhysicsDebugSink& sink);

    /// Counts for tests and benchmarks.
    int BodyCount() const;
    int FixtureCount() const;
    /// While on, each `FixedStep` times its `b2World::Step` call by the steady clock, as a
    /// benchmark times the whole `FixedStep`; off (the default) it costs nothing.
    void TimeBox2DSteps(bool on);
    /// How long `b2World::Step` took in the latest `FixedStep`, in microseconds; 0 while
    /// timing is off, before the first step, after `Reset` and when the latest fixed step had
    /// no time to step. The rest of `FixedStep` is this layer's work.
    double LastBox2DStepMicros() const;

    /// The world of the active scene, which the static queries use, or nullptr.
    static PhysicsWorld* Current();
    /// The world that serves `scene`, or nullptr.
    static PhysicsWorld* Of(const Scene& scene);

    struct Impl;
    Impl& Internal() { return *m_impl; }
    /// The world that a component's handle names: its own scene's, while the handle is of
    /// that world's current Box2D world; else nullptr.
    static Impl* Find(const Component& component, uint32_t worldId);

private:
    void ForgetComponents();

    Scene& m_scene;
    PhysicsSettings m_settings;
    std::unique_ptr<Impl> m_impl;
};

} // namespace sl
