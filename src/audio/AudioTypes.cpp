/*
 * Hands the static types of the cue, the audio system and the cue source to the TypeInfo registry.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioCue.h"
#include "audio/AudioCueSource.h"
#include "audio/SystemAudio.h"

namespace sl {

void RegisterAudioTypes() {
    TypeInfo::Register(AudioCue::StaticType());
    TypeInfo::Register(SystemAudio::StaticType());
    TypeInfo::Register(AudioCueSource::StaticType());
}

} // namespace sl
