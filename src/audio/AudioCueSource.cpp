/*
 * Turns spawn, animation messages and teardown into plays and stops on SystemAudio for one object.
 * All plays go through PlayCue, which passes m_currSounds as the collecting list, so the sources
 * of follow-up cues land there too. StopSounds empties that list at once, while the ClearFinished
 * sequence started by OnSpawn drops ended sources from it at intervals.
 */
#include "audio/AudioCueSource.h"

#include "core/eLayers.h"
#include "platform/scene/GameObject.h"

namespace sl {

void AudioCueSource::Describe(TypeBuilder<AudioCueSource>& b) {
    // The typed pointer picks one of the four AnimSound overloads; its MsgArg parameter selects
    // the MakeHandler that passes the argument on unconverted.
    void (AudioCueSource::*anySound)(const MsgArg&) = &AudioCueSource::AnimSound;
    b.Field("m_playOnSpawn", &AudioCueSource::m_playOnSpawn)
        .Field("m_stopOnDestroy", &AudioCueSource::m_stopOnDestroy)
        .Field("m_cues", &AudioCueSource::m_cues)
        .Message("AnimSound", anySound)
        .Message("AnimSoundStop", &AudioCueSource::AnimSoundStop);
}

void AudioCueSource::AnimSound(const MsgArg& arg) {
    if (const auto* name = std::get_if<std::string>(&arg))
        AnimSound(*name);
    else if (const auto* index = std::get_if<int>(&arg))
        AnimSound(*index);
    else if (const auto* object = std::get_if<Ref<GameObject>>(&arg))
        AnimSound(*object);
}

void AudioCueSource::AnimSound(const std::string& cueName) {
    for (const Ref<AudioCue>& cue : m_cues) {
        // The first cue with the name wins; empty entries are skipped, and an unknown name plays
        // nothing.
        if (cue && cue->Name() == cueName) {
            PlayCue(cue);
            return;
        }
    }
}

void AudioCueSource::AnimSound(int cueIndex) {
    if (cueIndex < 0 || cueIndex >= static_cast<int>(m_cues.size())) return;
    const Ref<AudioCue>& cue = m_cues[static_cast<size_t>(cueIndex)];
    if (cue) PlayCue(cue);
}

void AudioCueSource::AnimSound(const Ref<GameObject>& cueObject) {
    if (!cueObject) return;
    if (AudioCue* cue = cueObject->GetComponent<AudioCue>()) PlayCue(cue);
}

void AudioCueSource::AnimSoundStop() {
    StopSounds();
}

void AudioCueSource::PlayCue(const Ref<AudioCue>& cue) {
    // On the GUI layer no emitter is passed, so the audio system records its own transform in
    // place of this object's.
    if (gameObject().Layer() == eGUI)
        SystemAudio::Play(cue, m_currSounds);
    else
        SystemAudio::Play(cue, &transform(), m_currSounds);
}

void AudioCueSource::StopSounds() {
    for (const Ref<AudioSource>& source : m_currSounds) {
        // A fade runs as a sequence on the audio system, so without an instance the source is
        // stopped directly.
        if (SystemAudio::HasInstance())
            SystemAudio::Stop(source, STOP_FADE_TIME);
        else if (source && source->IsPlaying())
            source->Stop();
    }
    // Fades may still be running here; each was given its own handle to its source.
    m_currSounds.clear();
}

void AudioCueSource::OnSpawn() {
    if (m_playOnSpawn) PlayCue(m_playOnSpawn);
    StartSequence(ClearFinished());
}

Sequence AudioCueSource::ClearFinished() {
    for (;;) {
        co_await WaitForSeconds{CLEAR_FINISHED_INTERVAL};
        // Walking from the back keeps the indexes still to be visited valid after an erase.
        for (size_t i = m_currSounds.size(); i-- > 0;) {
            const Ref<AudioSource>& source = m_currSounds[i];
            if (!source || !source->IsPlaying())
                m_currSounds.erase(m_currSounds.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void AudioCueSource::Start() {
    OnSpawn();
}

void AudioCueSource::OnDisable() {
    if (m_stopOnDestroy) StopSounds();
    // A deactivated object's sequences end with it; a merely disabled component keeps pruning.
    if (!gameObject().ActiveInHierarchy()) StopAllSequences();
}

void AudioCueSource::OnDestroy() {
    if (m_stopOnDestroy) StopSounds();
}

} // namespace sl
