#pragma once
// A component that plays one clip: at once or after a delay counted on the audio clock (a
// waiting source counts as playing, at position 0), with volume clamped to [0, 1], pitch kept
// above 0, loop, a stored priority, linear rolloff between a minimum and maximum distance, a
// doppler level and a spatial blend (0: plain 2D, heard the same anywhere).

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

#include <memory>

namespace sl {

class AudioDevice;
class SoundStream;

class AudioSource : public Behaviour {
    SL_COMPONENT(AudioSource, Behaviour)
public:
    static constexpr float MIN_PITCH = 0.01f;

    AudioSource();
    ~AudioSource() override;

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    bool IsPlaying() const;
    /// Seconds into the clip; 0 while waiting out a delay or stopped.
    float Time() const;

    const AudioClipRef& Clip() const { return m_clip; }
    void SetClip(AudioClipRef clip);
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    int Priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    bool LinearRolloff() const { return m_linearRolloff; }
    void SetLinearRolloff(bool linear);
    float DopplerLevel() const { return m_dopplerLevel; }
    void SetDopplerLevel(float level) { m_dopplerLevel = level; }
    float MinDistance() const { return m_minDistance; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float distance);
    float SpatialBlend() const { return m_spatialBlend; }
    void SetSpatialBlend(float blend);

    /// Audio clock: counts down a start delay by `seconds` and starts the sound when it ends;
    /// keeps a 3D source at its object's place.
    void AdvanceAudioClock(float seconds);

    void OnDisable() override;

    /// Started while the device starts sources silent (a level played again to an earlier
    /// moment): unheard until started again, its timing kept.
    bool Silent() const { return m_silent; }

private:
    bool m_silent = false;
    /// The device of this source's scene, or nullptr.
    AudioDevice* Device() const;
    /// The device of this source's scene when the device source exists on it, else nullptr.
    AudioDevice* LiveDevice() const;
    bool IsLive() const { return LiveDevice() != nullptr; }
    unsigned Handle() const;
    /// The device buffer of a clip held whole, 0 for a streamed clip or none.
    unsigned ClipBuffer(AudioDevice& device) const;
    /// Takes a device source bound to the clip's samples from `device`, with every setting.
    unsigned TakeSource(AudioDevice& device) const;
    /// Trades the stopped device source for one bound to the clip's samples when it is bound
    /// to other ones (a device source stays bound to one clip: OpenAL allocates at a binding).
    void BindClip(AudioDevice& device);
    void ApplyAll() const;
    void ApplyGain() const;
    void ApplyPlacement() const;
    void StartNow();
    /// Stops the device source and takes a streamed clip's buffers off it.
    void Halt();
    void ApplyLoop() const;
    /// The stream of a streamed clip, made on first use; null for a clip held whole.
    SoundStream* Stream();

    AudioClipRef m_clip;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_loop = false;
    int m_priority = 128;
    bool m_linearRolloff = false;
    float m_dopplerLevel = 1;
    float m_minDistance = 1;
    float m_maxDistance = 500;
    float m_spatialBlend = 0;
    float m_delay = 0;
    bool m_waiting = false;
    mutable unsigned m_source = 0;
    mutable uint64_t m_sourceDevice = 0;
    mutable unsigned m_boundBuffer = 0;
    std::unique_ptr<SoundStream> m_stream;
};

} // namespace sl
