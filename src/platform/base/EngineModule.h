#pragma once
// A subsystem that the frame loop drives at its fixed points: input, physics, drawing, audio.

namespace sl {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Frame step 1: poll events and update the input state.
    virtual void BeginFrame() {}
    /// One physics step of `dt` seconds, with its trigger events.
    virtual void FixedStep(float /*dt*/) {}
    /// Frame step 5: drawing and audio upkeep.
    virtual void Draw() {}
    virtual void AudioUpkeep() {}
    /// During a scene load: the old objects are gone and the clock has restarted the level's
    /// time, the new objects are not yet live.
    virtual void BeforeSceneAdopt() {}
    /// After a scene load, before the new scene's first frame.
    virtual void AfterSceneLoad() {}
    /// On: the engine is playing frames again unseen and unheard (the rewind's replay), until
    /// called with off.
    virtual void Resimulation(bool /*on*/) {}
};

} // namespace sl
