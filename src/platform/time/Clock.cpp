/*
 * Advances game time once per frame and cuts its scaled part into fixed steps. BeginFrame comes
 * first: it updates the times and feeds the accumulator, which TakeFixedStep then spends one step
 * at a time until it returns false. The functions of Time look up the active scene's clock on
 * every call and fall back to a neutral value when there is none.
 */
#include "platform/time/Clock.h"

#include "platform/scene/Scene.h"

#include <algorithm>

namespace sl {
Clock::Clock(ClockSettings settings) : m_settings(settings) {
    m_state.fixedDeltaTime = settings.fixedDeltaTime;
}

Clock* Clock::Current() {
    const Scene* scene = Scene::Active();
    return scene ? scene->GetServices().Get<Clock>() : nullptr;
}

void Clock::SetFixedDeltaTime(float step) {
    // The floor keeps the step positive: with a step of 0, TakeFixedStep would never use up the
    // accumulator and a loop on it would not end.
    m_state.fixedDeltaTime = std::max(step, 1e-5f);
}

void Clock::BeginFrame(double realSeconds) {
    State& s = m_state;
    s.realTime += realSeconds;
    s.frameRealSeconds = realSeconds;
    // The cap applies to the delta times, not to realTime. With a cap of 0.25 and a scale of 0.5,
    // a 2 s stall adds 2 to realTime but 0.125 to time.
    s.unscaledDeltaTime =
        static_cast<float>(std::min<double>(realSeconds, m_settings.maximumDeltaTime));
    s.deltaTime = s.unscaledDeltaTime * s.timeScale;
    s.time += s.deltaTime;
    s.accumulator += s.deltaTime;
    ++m_frameCount;
    // The smoothed frame time: the mean of the last few frames.
    const auto size = static_cast<uint16_t>(s.recent.size());
    s.recent[s.recentNext] = s.deltaTime;
    s.recentNext = static_cast<uint16_t>((s.recentNext + 1) % size);
    s.recentCount = std::min<uint16_t>(static_cast<uint16_t>(s.recentCount + 1), size);
    float sum = 0;
    for (size_t i = 0; i < s.recentCount; ++i)
        sum += s.recent[i];
    s.smoothDeltaTime = sum / static_cast<float>(s.recentCount);
}

void Clock::Hash(StateDigest& digest) const {
    // 48 + 52 + 4 = 104 bytes. Padding could differ between equal states and change the digest.
    static_assert(sizeof(State) == 6 * sizeof(double) + 13 * sizeof(float) + 2 * sizeof(uint16_t),
                  "Clock::State must have no padding: its bytes are hashed");
    digest.Bytes(&m_state, sizeof m_state);
}

bool Clock::TakeFixedStep() {
    // A small tolerance keeps a frame of exactly one step from missing it by rounding.
    if (m_state.accumulator + 1e-7 < m_state.fixedDeltaTime) return false;
    // The rest is kept for later frames: with 0.05 s gathered and a step of 0.02 s, two calls
    // return true and 0.01 s stays.
    m_state.accumulator -= m_state.fixedDeltaTime;
    m_state.fixedTime += m_state.fixedDeltaTime;
    return true;
}

float Time::time() {
    const Clock* c = Clock::Current();
    return c ? static_cast<float>(c->ScaledTime()) : 0;
}
float Time::timeSinceLevelLoad() {
    const Clock* c = Clock::Current();
    return c ? static_cast<float>(c->TimeSinceLevelLoad()) : 0;
}
float Time::realtimeSinceStartup() {
    const Clock* c = Clock::Current();
    return c ? static_cast<float>(c->RealTime()) : 0;
}
float Time::deltaTime() {
    const Clock* c = Clock::Current();
    return c ? c->DeltaTime() : 0;
}
float Time::unscaledDeltaTime() {
    const Clock* c = Clock::Current();
    return c ? c->UnscaledDeltaTime() : 0;
}
float Time::smoothDeltaTime() {
    const Clock* c = Clock::Current();
    return c ? c->SmoothDeltaTime() : 0;
}
float Time::timeScale() {
    const Clock* c = Clock::Current();
    return c ? c->TimeScale() : 1;
}
void Time::setTimeScale(float scale) {
    if (Clock* c = Clock::Current()) c->SetTimeScale(scale);
}
float Time::fixedDeltaTime() {
    const Clock* c = Clock::Current();
    return c ? c->FixedDeltaTime() : 1.0f / 60.0f;
}
void Time::setFixedDeltaTime(float step) {
    if (Clock* c = Clock::Current()) c->SetFixedDeltaTime(step);
}
uint64_t Time::frameCount() {
    const Clock* c = Clock::Current();
    return c ? c->FrameCount() : 0;
}

} // namespace sl
