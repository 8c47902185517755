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
    /// After a scene load, before the new scene's first frame.
    virtual void AfterSceneLoad() {}
};

} // namespace sl
