#pragma once
// Rewind by determinism: from each level load it keeps the frame times and what the controls
// said in every frame; going back plays the level again from its start, headless, unseen,
// unheard and untraced, up to the earlier frame: the scene is loaded again in the same order
// into a fresh physics world with the clock and the random sequence as they were at the load,
// so the result is exactly the state the player had then. Holding "Rewind" goes back a second
// per half second held, down to the first frame in which the level was in full view (its
// opening fade over), and holds the level still; letting go continues from there. Once the
// goal is reached the win stands and "Rewind" does nothing.

#include "extras/InputRecord.h"
#include "platform/app/RandomSource.h"
#include "platform/base/EngineModule.h"
#include "platform/input/InputLayer.h"
#include "platform/time/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sl {

class Engine;
class InputSystem;
class Scene;

class LevelRewind final : public EngineModule {
public:
    /// Seconds held per step back, and how far back one step goes.
    static constexpr float kHoldPerStep = 0.5f;
    static constexpr float kStepBack = 1.0f;

    /// Rewinds the level of `engine`, whose physics world (if any) it resets at each load.
    LevelRewind(Engine& engine, InputSystem& input);
    ~LevelRewind() override;
    LevelRewind(const LevelRewind&) = delete;
    LevelRewind& operator=(const LevelRewind&) = delete;

    /// The rewind of the engine at work (see Scene::Active), or nullptr.
    static LevelRewind* Current();
    ModulePhase Phase() const override { return ModulePhase::InputRecord; }
    void BeginFrame() override;
    void BeforeSceneAdopt() override;

    /// Frames played since the level loaded.
    size_t Frames() const { return m_frames.Size(); }
    /// The kept frames.
    const InputRecord& Record() const { return m_frames; }
    /// Plays the level again from its load up to `frame` frames after it (at most Frames());
    /// between frames only. Returns false when there is no level to play again.
    bool RewindTo(size_t frame);
    /// Whether "Rewind" is held and the level stands still (not while it is played again).
    bool Holding() const;

    /// A hash of the level's state: every object under a non-persistent root (name, active,
    /// layer, world placement, enabled flags, body velocities, every level-data field of its
    /// components) and the random sequence; with the clock's whole state in StateHash.
    static uint64_t LevelHash(const Engine& engine);
    static uint64_t StateHash(const Engine& engine);

private:
    void Keep();
    /// Notes the first frame in which no fade covers the level.
    void NoteInView();
    /// Goes a step back at the end of this frame, when there is a frame in view to go to.
    void StepBack();
    void ResetPhysics();

    Engine& m_engine;
    InputSystem& m_input;
    std::string m_scene;
    std::optional<Clock::State> m_clockAtLoad;
    RandomSource::State m_randomAtLoad{};
    InputRecord m_frames;
    /// The earliest frame a step back lands on: the first in which the level was in full
    /// view; empty while its opening fade still covers it.
    std::optional<size_t> m_inViewFrom;
    bool m_holding = false;
    float m_heldFor = 0;
    float m_scaleHeld = 1;
};

} // namespace sl
