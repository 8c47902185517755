#pragma once
// A subsystem that the frame loop drives at its fixed points: input, physics, drawing, audio.

#include <cstdint>

namespace sl {

/// Where a module stands in the frame, after the frame order's steps. The engine runs its
/// modules in this order (each hook, modules of one phase in the order they were added),
/// whatever order they are added in.
enum class ModulePhase : uint8_t {
    Input,       // step 1: events, devices and the script into the input layer
    InputRecord, // step 1, once the input is read: what keeps the frame's input (the
                 // recording of live play, the rewind)
    Physics,     // step 3: the fixed steps and their trigger events
    Draw,        // step 5: drawing the frame
    Audio,       // step 5: audio upkeep, after the drawing
    Count        // not a phase: the number of them
};

/// The phase's name, for log lines; "?" for a value that is no phase.
const char* ToString(ModulePhase phase);

class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// The phase the module runs in; fixed for its life.
    virtual ModulePhase Phase() const = 0;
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
