#pragma once
// A running engine with the audio system on a pinned loopback device (real OpenAL mixing),
// clips made in memory, and readings of what was rendered.

#include "audio/SystemAudio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "support/EngineFixture.h"
#include "support/PinnedAudio.h"

#include <memory>
#include <string>
#include <vector>

namespace sl::test {

/// A mono clip of a constant-level tone (a square wave of the given amplitude).
AudioClipRef ToneClip(const std::string& name, float seconds, float amplitude = 0.5f,
                      int rate = 48000);

/// Root mean square of the left channel of interleaved stereo frames.
float Rms(const std::vector<float>& stereo, size_t firstFrame, size_t frameCount);

class AudioFixture : public EngineFixture {
protected:
    AudioFixture();
    ~AudioFixture() override;

    /// A cue object named `name` with one clip per entry of `clips` (weight 100 each).
    AudioCue& MakeCue(const std::string& name, std::vector<AudioClipRef> clips, int type = 1);
    /// The frame's rendered left-channel level.
    float LastLevel() const;

    std::unique_ptr<AudioModule> module = NewLoopbackModule(engine);
    AudioDevice& device = *module->Device();
    GameObject& listenerObject = NewListener(scene);
    SystemAudio& audio = NewAudioSystem(scene);

private:
    static std::unique_ptr<AudioModule> NewLoopbackModule(Engine& engine);
    static GameObject& NewListener(Scene& scene);
    static SystemAudio& NewAudioSystem(Scene& scene);
};

} // namespace sl::test
