#pragma once
// The persistent owner of the game clock's speed and of the pause: a reference-counted pause
// that switches the scene's behaviours off (sounds and cameras go on) and holds its 3D bodies
// still, slow motion by named source (the smallest request wins, once per frame), and the
// period test `TimePassed`.

#include "core/Singleton.h"
#include "platform/math/Vec.h"
#include "platform/physics/Rigidbody3D.h"

#include <map>
#include <string>
#include <vector>

namespace sl {

struct tTimeScaleMultiplier {
    float m_mult = 1;
    /// Real seconds left; 0 or below never expires (-1 for a request that lasts until ended).
    float m_time = 0;
};

class SystemTime : public Singleton<SystemTime> {
    SL_COMPONENT(SystemTime, Behaviour)
public:
    void Awake() override;
    void Update() override { UpdateTimeMultipliers(); }

    static void PauseGame();
    static void UnPauseGame();
    /// Whether a registered SystemTime is paused; never creates one.
    static bool Paused();

    static void SlowMoBegin(const std::string& source, float scale, float time);
    static void SlowMoBegin(const std::string& source, float scale);
    /// A near stop of the clock (scale 0.001) for `time` real seconds.
    static void SlowMoPause(const std::string& source, float time);
    static void SlowMoEnd(const std::string& source);
    static void SlowMoClear();

    void ClearTimeMultipliers();
    void UpdateTimeMultipliers();

    /// The frame's time for what runs through a pause (a held key's count): real time while
    /// paused, when the scaled time stands still, else scaled time.
    static float DeltaTimeThroughPause();

    /// Whether a whole multiple of `period` was crossed in the last frame.
    static bool TimePassed(float period);

    std::map<std::string, tTimeScaleMultiplier> m_timeScaleMultipliers;
    float m_timeSinceLastFrame = 0;
    float m_timeFixedOriginal = 0.1f;
    bool m_gamePaused = false;
    int m_pauseRefCount = 0;
    std::vector<Ref<Behaviour>> m_pausedComponents;
    std::vector<Ref<Rigidbody3D>> m_pausedBodies;
    std::vector<Vec3> m_pausedVelocities;

private:
    void Pause();
    void UnPause();
    void FreezeObject(GameObject& object);
    static bool IsPresentation(const Behaviour& b);
    void ApplyScale(float scale);
    /// Ages the timed slow-motion requests by `elapsed` real seconds, ends those run out, and
    /// returns the smallest scale asked for (1 without any).
    float AgeRequests(float elapsed);
};

} // namespace sl
