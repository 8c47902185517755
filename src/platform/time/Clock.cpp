#include "platform/time/Clock.h"

#include <algorithm>

namespace sl {
namespace {
Clock* g_current = nullptr;
}

Clock::Clock(ClockSettings settings)
    : m_settings(settings), m_fixedDeltaTime(settings.fixedDeltaTime) {}

Clock::~Clock() {
    if (g_current == this) g_current = nullptr;
}

Clock* Clock::Current() {
    return g_current;
}
void Clock::SetCurrent(Clock* clock) {
    g_current = clock;
}

void Clock::SetFixedDeltaTime(float step) {
    m_fixedDeltaTime = std::max(step, 1e-5f);
}

void Clock::BeginFrame(double realSeconds) {
    m_realTime += realSeconds;
    m_unscaledDeltaTime =
        static_cast<float>(std::min<double>(realSeconds, m_settings.maximumDeltaTime));
    m_deltaTime = m_unscaledDeltaTime * m_timeScale;
    m_time += m_deltaTime;
    m_accumulator += m_deltaTime;
    ++m_frameCount;
    // The smoothed frame time: the mean of the last few frames.
    m_recent[m_recentNext] = m_deltaTime;
    m_recentNext = (m_recentNext + 1) % m_recent.size();
    m_recentCount = std::min(m_recentCount + 1, m_recent.size());
    float sum = 0;
    for (size_t i = 0; i < m_recentCount; ++i)
        sum += m_recent[i];
    m_smoothDeltaTime = sum / static_cast<float>(m_recentCount);
}

Clock::State Clock::Save() const {
    return {m_realTime,
            m_time,
            m_levelLoadTime,
            m_fixedTime,
            m_accumulator,
            m_deltaTime,
            m_unscaledDeltaTime,
            m_smoothDeltaTime,
            m_timeScale,
            m_fixedDeltaTime,
            m_recent,
            m_recentCount,
            m_recentNext};
}

void Clock::Restore(const State& s) {
    m_realTime = s.realTime;
    m_time = s.time;
    m_levelLoadTime = s.levelLoadTime;
    m_fixedTime = s.fixedTime;
    m_accumulator = s.accumulator;
    m_deltaTime = s.deltaTime;
    m_unscaledDeltaTime = s.unscaledDeltaTime;
    m_smoothDeltaTime = s.smoothDeltaTime;
    m_timeScale = s.timeScale;
    m_fixedDeltaTime = s.fixedDeltaTime;
    m_recent = s.recent;
    m_recentCount = s.recentCount;
    m_recentNext = s.recentNext;
}

bool Clock::TakeFixedStep() {
    // A small tolerance keeps a frame of exactly one step from missing it by rounding.
    if (m_accumulator + 1e-7 < m_fixedDeltaTime) return false;
    m_accumulator -= m_fixedDeltaTime;
    m_fixedTime += m_fixedDeltaTime;
    return true;
}

float Time::time() {
    return g_current ? static_cast<float>(g_current->ScaledTime()) : 0;
}
float Time::timeSinceLevelLoad() {
    return g_current ? static_cast<float>(g_current->TimeSinceLevelLoad()) : 0;
}
float Time::realtimeSinceStartup() {
    return g_current ? static_cast<float>(g_current->RealTime()) : 0;
}
float Time::deltaTime() {
    return g_current ? g_current->DeltaTime() : 0;
}
float Time::unscaledDeltaTime() {
    return g_current ? g_current->UnscaledDeltaTime() : 0;
}
float Time::smoothDeltaTime() {
    return g_current ? g_current->SmoothDeltaTime() : 0;
}
float Time::timeScale() {
    return g_current ? g_current->TimeScale() : 1;
}
void Time::setTimeScale(float scale) {
    if (g_current) g_current->SetTimeScale(scale);
}
float Time::fixedDeltaTime() {
    return g_current ? g_current->FixedDeltaTime() : 1.0f / 60.0f;
}
void Time::setFixedDeltaTime(float step) {
    if (g_current) g_current->SetFixedDeltaTime(step);
}
uint64_t Time::frameCount() {
    return g_current ? g_current->FrameCount() : 0;
}

} // namespace sl
