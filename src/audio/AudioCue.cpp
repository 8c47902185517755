/*
 * Describes a cue and its clips to the type system by field name, and makes the random choices a
 * play needs: one clip by weight, and a number out of a range. Playing only wraps the cue in a Ref
 * for SystemAudio, which calls back into GetClip and DrawRange while it starts the sound.
 */
#include "audio/AudioCue.h"

#include "audio/SystemAudio.h"
#include "platform/app/Random.h"

namespace sl {

void AudioCue::Clip::DescribeFields(FieldSet<Clip>& f) {
    f.Add("m_sound", &Clip::m_sound)
        .Add("m_weight", &Clip::m_weight)
        .Add("m_loop", &Clip::m_loop)
        .Add("m_volume", &Clip::m_volume)
        .Add("m_pitch", &Clip::m_pitch)
        .Add("m_shakeTime", &Clip::m_shakeTime)
        .Add("m_shakeType", &Clip::m_shakeType);
}

void AudioCue::Describe(TypeBuilder<AudioCue>& b) {
    b.Field("m_type", &AudioCue::m_type)
        .Field("m_volume", &AudioCue::m_volume)
        .Field("m_priority", &AudioCue::m_priority)
        .Field("m_chance", &AudioCue::m_chance)
        .Field("m_alsoPlay", &AudioCue::m_alsoPlay)
        .Field("m_startDelay", &AudioCue::m_startDelay)
        .Field("m_sounds", &AudioCue::m_sounds)
        .Field("m_totalWeight", &AudioCue::m_totalWeight);
}

const AudioCue::Clip* AudioCue::GetClip() {
    if (m_totalWeight == 0.0f) UpdateWeights();
    const float r = Random::Range(0.0f, m_totalWeight);
    float sum = 0;
    // With weights 100 and 300 the total is 400: a draw of 150 is not below 100 but is below 400,
    // so the second clip is taken. A clip of weight 0 leaves the sum unchanged and is passed over.
    for (const Clip& clip : m_sounds) {
        sum += clip.m_weight;
        if (r < sum) return &clip;
    }
    // Reached with an empty list, or when a stored total exceeds the sum of the weights.
    return nullptr;
}

void AudioCue::UpdateWeights() {
    m_totalWeight = 0;
    for (const Clip& clip : m_sounds)
        m_totalWeight += clip.m_weight;
    if (m_totalWeight <= 0) m_totalWeight = 1;
}

void AudioCue::Play() {
    SystemAudio::Play(Ref<AudioCue>(this));
}

void AudioCue::Play(Transform* emmitter) {
    SystemAudio::Play(Ref<AudioCue>(this), emmitter);
}

float DrawRange(const std::shared_ptr<MinMaxRange>& range, float fallback) {
    return range ? range->GetRandom() : fallback;
}

} // namespace sl
