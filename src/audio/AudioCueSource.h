#pragma once
// Gives an object its own sounds without code: a cue played on spawn, cues that animation
// events play by name, index or object, and optionally stopping the object's sounds when it is
// disabled or destroyed. Remembers the sources it started and prunes them as they end.

#include "audio/AnyArgMessage.h"
#include "audio/SystemAudio.h"

namespace sl {

class AudioCueSource : public Behaviour {
    SL_COMPONENT(AudioCueSource, Behaviour)
public:
    static constexpr float CLEAR_FINISHED_INTERVAL = 0.2f;
    static constexpr float STOP_FADE_TIME = 0.2f;

    static void Describe(TypeBuilder<AudioCueSource>& b);

    /// The animation-event target: a string names a cue of m_cues, an int indexes it, an
    /// object carrying a cue plays that cue; anything else plays nothing.
    void AnimSound(const MsgArg& arg);
    void AnimSound(const std::string& cueName);
    void AnimSound(int cueIndex);
    void AnimSound(const Ref<GameObject>& cueObject);
    void AnimSoundStop();
    void StopSounds();
    void OnSpawn();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    const SystemAudio::SourceList& CurrentSounds() const { return m_currSounds; }

    // Level data.
    Ref<AudioCue> m_playOnSpawn;
    bool m_stopOnDestroy = false;
    std::vector<Ref<AudioCue>> m_cues;

private:
    void PlayCue(const Ref<AudioCue>& cue);
    Sequence ClearFinished();

    SystemAudio::SourceList m_currSounds;
};

} // namespace sl
