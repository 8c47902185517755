/*
 * Freezes and resumes the running scene and sets the scale of the clock. The static calls look up
 * the registered instance and do nothing when there is none. Pausing records each component and
 * body it switches off, and the unpause that brings the count back to zero restores exactly those
 * records. Separately, each update ages the slow-motion requests and applies the smallest scale,
 * or a scale of 1 while paused.
 */
#include "core/SystemTime.h"

#include "core/EscapeQuit.h"
#include "core/Utils.h"
#include "core/eLayers.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace sl {

void SystemTime::Awake() {
    SetSingleton(false);
    gameObject().MarkPersistent();
    // Taken before this object scales the clock: ApplyScale() multiplies this base, and
    // multiplying the current step instead would compound from frame to frame.
    m_timeFixedOriginal = Time::fixedDeltaTime();
}

void SystemTime::PauseGame() {
    if (SystemTime* st = Instance()) st->Pause();
}

void SystemTime::UnPauseGame() {
    if (SystemTime* st = Instance()) st->UnPause();
}

bool SystemTime::Paused() {
    const SystemTime* time = Registered();
    return time && time->m_gamePaused;
}

// A nested pause walks the scene again. What is already off or kinematic is skipped, so nothing is
// recorded twice, while objects that became active since are caught.
void SystemTime::Pause() {
    m_gamePaused = true;
    ++m_pauseRefCount;
    if (Log::IsDebugBuild()) Log::Info("Paused: " + std::to_string(m_pauseRefCount));
    Scene& scene = gameObject().GetScene();
    const auto& objects = scene.Objects();
    // Walking by index and reading the size anew each step avoids a stale iterator if a disable
    // handler adds objects.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject& o = *objects[i];
        if (o.IsDestroyPending() || !o.ActiveInHierarchy()) continue;
        if (o.Layer() == eGUI || o.Layer() == eNoPause) continue;
        FreezeObject(o);
    }
}

bool SystemTime::IsPresentation(const Behaviour& b) {
    // The pause freezes the game, not what it shows and sounds: a switched-off source would
    // stop, and a switched-off camera would leave the frozen level undrawn. Nor does it take
    // away the way out: the Escape hold quits from a paused title too.
    return dynamic_cast<const AudioSource*>(&b) || dynamic_cast<const Camera*>(&b) ||
           dynamic_cast<const EscapeQuit*>(&b);
}

void SystemTime::FreezeObject(GameObject& object) {
    // Velocity and body are pushed together, so equal indices in the two lists belong together.
    // Bodies that are already kinematic are left out, or UnPause() would make them dynamic.
    if (auto* body = object.GetComponent<Rigidbody3D>(); body && !body->IsKinematic()) {
        m_pausedVelocities.push_back(body->Velocity());
        m_pausedBodies.emplace_back(body);
        body->SetKinematic(true);
    }
    Renderer* renderer = object.GetComponent<Renderer>();
    const bool drawn = renderer && renderer->Enabled();
    for (Behaviour* b : object.GetComponents<Behaviour>()) {
        // Components that were already off are not recorded, so unpausing does not switch them on.
        if (!b->Enabled() || IsPresentation(*b)) continue;
        m_pausedComponents.emplace_back(b);
        b->SetEnabled(false);
    }
    // A disable handler may hide the object; what was drawn stays drawn.
    if (drawn && renderer) renderer->SetEnabled(true);
}

void SystemTime::UnPause() {
    --m_pauseRefCount;
    if (m_pauseRefCount < 0) Log::Error("Pause ref count mismatch");
    Log::Info("UnPaused: " + std::to_string(m_pauseRefCount));
    // After two pauses the first unpause brings the count to 1 and stops here; the second reaches
    // 0 and restores the scene.
    if (m_pauseRefCount != 0) return;
    // Moved to a local so that an enable handler touching the member list cannot disturb this
    // walk.
    const std::vector<Ref<Behaviour>> components = std::move(m_pausedComponents);
    m_pausedComponents.clear();
    for (const Ref<Behaviour>& b : components)
        if (b) b->SetEnabled(true);
    for (size_t i = 0; i < m_pausedBodies.size(); ++i) {
        if (Rigidbody3D* body = m_pausedBodies[i].Get()) {
            body->SetKinematic(false);
            body->SetVelocity(m_pausedVelocities[i]);
            body->WakeUp();
        }
    }
    m_pausedBodies.clear();
    m_pausedVelocities.clear();
    m_gamePaused = false;
}

void SystemTime::SlowMoBegin(const std::string& source, float scale, float time) {
    // One entry per source: a repeated call replaces scale and time rather than stacking. The
    // clock changes at the next UpdateTimeMultipliers(), not here.
    if (SystemTime* st = Instance()) st->m_timeScaleMultipliers[source] = {scale, time};
}

void SystemTime::SlowMoBegin(const std::string& source, float scale) {
    SlowMoBegin(source, scale, -1);
}

void SystemTime::SlowMoPause(const std::string& source, float time) {
    SlowMoBegin(source, 0.001f, time);
}

void SystemTime::SlowMoEnd(const std::string& source) {
    if (SystemTime* st = Instance()) st->m_timeScaleMultipliers.erase(source);
}

void SystemTime::SlowMoClear() {
    if (SystemTime* st = Instance()) st->ClearTimeMultipliers();
}

void SystemTime::ClearTimeMultipliers() {
    m_timeScaleMultipliers.clear();
    ApplyScale(1);
}

void SystemTime::ApplyScale(float scale) {
    Time::setTimeScale(scale);
    // The fixed step shrinks with the clock, which keeps the number of physics steps per real
    // second: a base of 0.02 at scale 0.5 becomes 0.01.
    Time::setFixedDeltaTime(scale * m_timeFixedOriginal);
}

void SystemTime::UpdateTimeMultipliers() {
    float result = 1;
    if (!m_gamePaused) {
        const float now = Time::realtimeSinceStartup();
        const float elapsed = now - m_timeSinceLastFrame;
        m_timeSinceLastFrame = now;
        result = AgeRequests(elapsed);
    }
    ApplyScale(result);
}

float SystemTime::AgeRequests(float elapsed) {
    // Starting from 1 means a request with a scale above 1 has no effect.
    float smallest = 1;
    for (auto at = m_timeScaleMultipliers.begin(); at != m_timeScaleMultipliers.end();) {
        tTimeScaleMultiplier& request = at->second;
        if (request.m_time > 0) {
            request.m_time -= elapsed;
            // A request run down to 0 or below must be erased at once, since the test above would
            // take it as never expiring. With 0.5 seconds left and frames of 0.3, it drops to 0.2,
            // then to -0.1 and is gone, without counting towards this frame's smallest scale.
            if (request.m_time <= 0) {
                at = m_timeScaleMultipliers.erase(at);
                continue;
            }
        }
        smallest = std::min(smallest, request.m_mult);
        ++at;
    }
    return smallest;
}

float SystemTime::DeltaTimeThroughPause() {
    return Paused() ? Time::unscaledDeltaTime() : Time::deltaTime();
}

bool SystemTime::TimePassed(float period) {
    return Utils::GetTimeIncrementPassed(period);
}

} // namespace sl
