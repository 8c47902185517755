#pragma once
// The game clock: real and scaled time since start, time since the scene was loaded, the frame
// time and its smoothed value, the time scale and the fixed physics step. The engine advances
// it; `Time` reads the current one from anywhere.

#include "platform/scene/StateDigest.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace sl {

struct ClockSettings {
    float fixedDeltaTime = 1.0f / 60.0f;
    /// A frame longer than this counts as this long (a stall must not flood the physics).
    float maximumDeltaTime = 1.0f / 3.0f;
};

class Clock {
public:
    explicit Clock(ClockSettings settings = {});
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    /// Starts a frame that took `realSeconds` of real time.
    void BeginFrame(double realSeconds);
    /// Whether another fixed step fits in the accumulated scaled time; if so, takes it.
    bool TakeFixedStep();
    void SetInFixedStep(bool inStep) { m_inFixedStep = inStep; }
    void OnSceneLoaded() { m_state.levelLoadTime = m_state.time; }

    double RealTime() const { return m_state.realTime; }
    double ScaledTime() const { return m_state.time; }
    double TimeSinceLevelLoad() const { return m_state.time - m_state.levelLoadTime; }
    float DeltaTime() const { return m_inFixedStep ? m_state.fixedDeltaTime : m_state.deltaTime; }
    float FrameDeltaTime() const { return m_state.deltaTime; }
    float UnscaledDeltaTime() const { return m_state.unscaledDeltaTime; }
    /// The real seconds the frame took, as given (before the longest frame is applied).
    double FrameRealSeconds() const { return m_state.frameRealSeconds; }
    float SmoothDeltaTime() const { return m_state.smoothDeltaTime; }
    float TimeScale() const { return m_state.timeScale; }
    void SetTimeScale(float scale) { m_state.timeScale = scale < 0 ? 0 : scale; }
    float FixedDeltaTime() const { return m_state.fixedDeltaTime; }
    void SetFixedDeltaTime(float step);
    double FixedTime() const { return m_state.fixedTime; }
    bool InFixedStep() const { return m_inFixedStep; }
    uint64_t FrameCount() const { return m_frameCount; }

    /// The clock of the engine at work (see Scene::Active), or nullptr.
    static Clock* Current();

    /// Everything the clock keeps but the frame count, so that a run can be taken back to an
    /// earlier moment and repeated exactly from there. Laid out without padding, so its bytes
    /// are its value.
    struct State {
        double realTime = 0, frameRealSeconds = 0, time = 0, levelLoadTime = 0, fixedTime = 0;
        double accumulator = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0, timeScale = 1;
        float fixedDeltaTime = 1.0f / 60.0f;
        std::array<float, 8> recent{};
        uint16_t recentCount = 0, recentNext = 0;
    };
    const State& Save() const { return m_state; }
    void Restore(const State& state) { m_state = state; }
    void SetFrameCount(uint64_t count) { m_frameCount = count; }
    /// Adds the whole state to `digest`.
    void Hash(StateDigest& digest) const;

private:
    ClockSettings m_settings;
    State m_state;
    bool m_inFixedStep = false;
    uint64_t m_frameCount = 0;
};

/// Reads the current clock (zero when there is none).
class Time {
public:
    static float time();               // scaled seconds since start
    static float timeSinceLevelLoad(); // scaled seconds since the scene was loaded
    static float realtimeSinceStartup();
    static float deltaTime(); // the fixed step inside a physics step
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static uint64_t frameCount();
};

} // namespace sl
