#pragma once
// The unit in which the game asks for a sound: alternative clips with weights, volume, chance,
// start delay, priority, the audio-type flags that pick the per-type volumes, and an optional
// cue that sounds along with it. The cue's object name is its name.

#include "core/MinMaxRange.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace sl {

class Transform;

class AudioCue : public Component {
    SL_COMPONENT(AudioCue, Component)
public:
    enum eAudioType {
        Sound = 1,
        Music = 2,
        Dialog = 4,
        Menu = 8,
        Contact = 16,
        Swipe = 32,
        Placeholder1 = 64,
        Placeholder2 = 128,
        Placeholder3 = 256,
        Placeholder4 = 512,
        Placeholder5 = 1024,
    };
    enum class eShake { Small = 0, Medium = 1, Large = 2 };

    /// One alternative of the cue.
    struct Clip {
        AudioClipRef m_sound;
        float m_weight = 100;
        bool m_loop = false;
        std::shared_ptr<MinMaxRange> m_volume = std::make_shared<MinMaxRange>(1.0f);
        std::shared_ptr<MinMaxRange> m_pitch = std::make_shared<MinMaxRange>(1.0f);
        float m_shakeTime = 0;               // stored only
        eShake m_shakeType = eShake::Medium; // stored only

        static void DescribeFields(FieldSet<Clip>& f);
    };

    static void Describe(TypeBuilder<AudioCue>& b);

    /// The weighted choice: a draw in [0, m_totalWeight] against the running sum of the
    /// weights in list order; absent when the draw passes every clip.
    const Clip* GetClip();
    /// m_totalWeight = the sum of the weights, or 1 when that is 0 or less.
    void UpdateWeights();
    /// Plays this cue through the audio system and forgets the source.
    void Play();
    void Play(Transform* emmitter);

    int m_type = Sound;
    std::shared_ptr<MinMaxRange> m_volume = std::make_shared<MinMaxRange>(1.0f);
    int m_priority = 128;
    float m_chance = 1;
    Ref<AudioCue> m_alsoPlay;
    std::shared_ptr<MinMaxRange> m_startDelay = std::make_shared<MinMaxRange>(0.0f);
    std::vector<Clip> m_sounds;
    /// Stored with the cue's data. A stored 0 (which UpdateWeights never leaves) means the data
    /// did not give it: the first choice computes it.
    float m_totalWeight = 0;
};

/// A fresh draw from a range; `fallback` for an absent one.
float DrawRange(const std::shared_ptr<MinMaxRange>& range, float fallback);

} // namespace sl
