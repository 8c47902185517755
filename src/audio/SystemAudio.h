#pragma once
// The game's one audio system: a pool of sources lent to callers, plays of cues and bare clips
// with chance, start delay, per-type volumes and the duplicate rule, a record of every sound
// started, stops and fades, the music slot, and the per-frame upkeep that writes each sound's
// volume and frees finished sources. Persistent across scene changes.

#include "audio/AudioCue.h"
#include "core/Singleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/time/Sequence.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class SystemAudio : public Singleton<SystemAudio> {
    SL_COMPONENT(SystemAudio, Behaviour)
public:
    using SourceList = std::vector<Ref<AudioSource>>;

    /// A per-type volume; `m_type` may hold several flags.
    struct AudioTypeVolume {
        int m_type = AudioCue::Sound;
        float m_volume = 1;
        static void DescribeFields(FieldSet<AudioTypeVolume>& f);
    };

    /// One sound started and not yet cleaned up.
    struct ClipInfo {
        Ref<AudioSource> source;
        int type = 0;
        float defaultVolume = 0; // what the upkeep writes to the source
        float defaultPitch = 1;
        Ref<GameObject> emmitter;
        Vec2 position;
        AudioClipRef clip;   // named in the trace when the record goes
        bool traced = false; // whether its start was traced (not in a replay): then its end is
    };
    using ClipInfoRef = std::shared_ptr<ClipInfo>;

    static inline const std::string STRING_NAME_PREFIX = "Audio: ";
    static constexpr int AUDIO_SOURCE_POOL_SIZE = 8;
    /// Marker for "no collecting list"; stays empty.
    static inline SourceList s_audioSourceDefaultList;

    static void Describe(TypeBuilder<SystemAudio>& b);

    // Plays of a cue; absent when nothing sounds.
    static Ref<AudioSource> Play(Ref<AudioCue> cue);
    static Ref<AudioSource> Play(Ref<AudioCue> cue, Transform* emmitter);
    static Ref<AudioSource> Play(Ref<AudioCue> cue, SourceList& sources);
    static Ref<AudioSource> Play(Ref<AudioCue> cue, Transform* emmitter, SourceList& sources);
    /// A cue of the existing instance's m_audioCues by exact name; none is created.
    static Ref<AudioSource> Play(std::string_view cueName, Transform* emmitter);
    /// A bare clip: no chance, delay, collecting list or follow-up; priority 0.
    static Ref<AudioSource> Play(const AudioClipRef& clip, float volume, float pitch, bool loop,
                                 int type, Transform* emmitter);

    /// Stops a playing source at once (overTime <= 0) or with a fade.
    static void Stop(const Ref<AudioSource>& source, float overTime);
    /// The same, then clears the caller's handle.
    static void Stop(Ref<AudioSource>* source, float overTime);

    /// Sets a per-type volume (0 or less silences, stored as -1) and rescales active sounds.
    static void SetVolume(AudioCue::eAudioType type, float volume);
    static float GetVolume(AudioCue::eAudioType type);

    // Music (the one slot) and its cross-fade.
    static Ref<AudioSource> PlayMusic(Ref<AudioCue> cue, float fadeOutTime, float fadeInTime);
    static Ref<AudioSource> PlayMusic(Ref<AudioCue> cue, float fadeTime);
    static Ref<AudioSource> PlayMusic(std::string_view name, float fadeOutTime, float fadeInTime);
    static Ref<AudioSource> PlayMusic(std::string_view name, float fadeTime);
    static void StopMusic(float fadeTime);

    Ref<AudioSource> SpawnAudioSource(const std::string& name, Vec2 position);
    void SetSource(AudioSource& source, const AudioClipRef& clip, float volume, float pitch,
                   int priority);
    float GetFalloff(Vec2 soundPos) const;
    void UpdateActiveAudio();
    void PostSync(bool saved);

    void Awake() override;
    void Update() override;
    void OnSceneLoaded() override;
    void OnFocus(bool hasFocus) override;

    const std::vector<ClipInfoRef>& ActiveAudio() const { return m_activeAudio; }
    const SourceList& Pool() const { return m_audioSources; }
    const Ref<AudioSource>& ActiveMusic() const { return m_activeMusic; }
    bool HasFocus() const { return m_hasFocus; }

    // Level data.
    std::vector<AudioTypeVolume> m_volumeByType;
    std::vector<Ref<AudioCue>> m_audioCues;
    float m_noDuplicateTime = 0.05f;

private:
    Ref<AudioSource> PlayCue(AudioCue& cue, Transform* emmitter, SourceList& sources,
                             std::vector<const AudioCue*>& chain);
    /// The cue's follow-up (m_alsoPlay), from the same emitter into the same list.
    void PlayAlso(const AudioCue& cue, Transform* emmitter, SourceList& sources,
                  std::vector<const AudioCue*>& chain);
    Ref<AudioSource> StartSource(const AudioClipRef& clip, float volume, float pitch, int priority,
                                 bool loop, float delay);
    void Record(const Ref<AudioSource>& source, int type, float volume, float pitch,
                Transform* emmitter, const AudioClipRef& clip, bool traced);
    bool IsDuplicate(const AudioClip* clip) const;
    float TypeVolume(int type) const;
    Ref<AudioSource> NewPooledSource();
    /// The first pooled source not in use (a destroyed one made again), or a new one.
    AudioSource* TakeFromPool();
    Ref<AudioCue> FindCue(std::string_view name) const;
    ClipInfoRef FindRecord(const Ref<AudioSource>& source) const;
    bool FindListener();
    // The upkeep of one record: a playing sound's volume written for its emitter's place
    // (false once it has finished), and a finished one's end.
    bool KeepUp(ClipInfo& info) const;
    void EndRecord(const ClipInfoRef& info);
    /// Stops a source and gives it back to the pool.
    static void Free(AudioSource& source);
    Sequence StopFade(Ref<AudioSource> source, float time);
    Sequence FadeIn(Ref<AudioSource> source, float time);

    std::vector<ClipInfoRef> m_activeAudio;
    // Kept for reuse, so that starting and ending sounds allocates nothing once warmed up: the
    // records of ended sounds that nothing else holds, and the upkeep's list of ended ones.
    std::vector<ClipInfoRef> m_spareRecords, m_finished;
    Ref<AudioSource> m_activeMusic;
    Ref<GameObject> m_audioListener;
    bool m_hasFocus = true;
    SourceList m_audioSources;
};

} // namespace sl
