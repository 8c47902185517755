#pragma once
// The game clock: real and scaled time since start, time since the scene was loaded, the frame
// time and its smoothed value, the time scale and the fixed physics step. The engine advances
// it; `Time` reads the current one from anywhere.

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
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    /// Starts a frame that took `realSeconds` of real time.
    void BeginFrame(double realSeconds);
    /// Whether another fixed step fits in the accumulated scaled time; if so, takes it.
    bool TakeFixedStep();
    void SetInFixedStep(bool inStep) { m_inFixedStep = inStep; }
    void OnSceneLoaded() { m_levelLoadTime = m_time; }

    double RealTime() const { return m_realTime; }
    double ScaledTime() const { return m_time; }
    double TimeSinceLevelLoad() const { return m_time - m_levelLoadTime; }
    float DeltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    float FrameDeltaTime() const { return m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float SmoothDeltaTime() const { return m_smoothDeltaTime; }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
    float FixedDeltaTime() const { return m_fixedDeltaTime; }
    void SetFixedDeltaTime(float step);
    double FixedTime() const { return m_fixedTime; }
    bool InFixedStep() const { return m_inFixedStep; }
    uint64_t FrameCount() const { return m_frameCount; }

    static Clock* Current();
    static void SetCurrent(Clock* clock);

    /// Everything the clock keeps but the frame count, so that a run can be taken back to an
    /// earlier moment and repeated exactly from there.
    struct State {
        double realTime, time, levelLoadTime, fixedTime, accumulator;
        float deltaTime, unscaledDeltaTime, smoothDeltaTime, timeScale, fixedDeltaTime;
        std::array<float, 8> recent;
        size_t recentCount, recentNext;
    };
    State Save() const;
    void Restore(const State& state);
    void SetFrameCount(uint64_t count) { m_frameCount = count; }

private:
    ClockSettings m_settings;
    double m_realTime = 0, m_time = 0, m_levelLoadTime = 0, m_fixedTime = 0, m_accumulator = 0;
    float m_deltaTime = 0, m_unscaledDeltaTime = 0, m_smoothDeltaTime = 0;
    float m_timeScale = 1, m_fixedDeltaTime;
    bool m_inFixedStep = false;
    uint64_t m_frameCount = 0;
    std::array<float, 8> m_recent{};
    size_t m_recentCount = 0, m_recentNext = 0;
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
