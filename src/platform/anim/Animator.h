#pragma once
// Plays an animator controller on its object: per layer the current state's clip advances by
// the scaled frame time (times the state's speed), transitions fire on bool parameters and at
// exit times, keyed properties are written to the object and those below it, and events call
// named operations on the object's behaviours (by-name messages). Disabling the animator
// freezes it where it is.

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

#include <memory>
#include <string_view>
#include <vector>

namespace sl {

class Animator : public Behaviour {
    SL_COMPONENT(Animator, Behaviour)
public:
    static void Describe(TypeBuilder<Animator>& b) {
        b.Field("controller", &Animator::m_controllerPath);
    }

    /// Uses `controller` from now on; every layer restarts in its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return m_controller.get(); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    /// Starts `state` on `layer` at `normalizedTime` (0..1 of its clip); an unknown state or
    /// layer is ignored.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    /// Seconds one pass of the current state takes (clip length over speed); 0 without one.
    float GetCurrentStateLength(int layer = 0) const;
    std::string_view CurrentStateName(int layer = 0) const;
    /// Time in the current state over its clip length (past 1 once a clip has run through).
    float NormalizedTime(int layer = 0) const;

    /// Advances every layer by `dt` seconds and applies the clips (Update does it with the
    /// scaled frame time).
    void Tick(float dt);

    void Awake() override;
    void Update() override;

private:
    struct Binding {
        Ref<GameObject> target;
        bool resolved = false;
    };
    struct LayerState {
        int state = -1;
        float time = 0; // seconds into the clip (not scaled by the speed), unwrapped
        bool fireFromStart = true;
        std::vector<Binding> bindings; // one per track of the current clip
    };

    void Enter(size_t layer, int state, float clipTime);
    void Advance(size_t layer, float dt);
    void FireEvents(const AnimationClip& clip, float from, float to, bool inclusive);
    void CheckTransitions(size_t layer);
    void Apply(size_t layer);
    GameObject* Resolve(Binding& b, const std::string& path);

    /// The controller named in level data, once.
    void LoadController();
    AssetPath m_controllerPath;
    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<bool> m_parameters;
    std::vector<LayerState> m_layers;
};

} // namespace sl
