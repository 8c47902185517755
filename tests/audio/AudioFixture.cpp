/*
 * Builds the audio test bench: generated tones, a loopback device whose output can be measured,
 * and cues made in code. The static New... helpers run as member initialisers in the header,
 * before the constructor body. Tests then render frames and read the level with LastLevel, which
 * relies on Rms.
 */
#include "audio/AudioFixture.h"

#include "audio/AudioTypes.h"
#include "platform/app/PlatformTypes.h"
#include "platform/app/Random.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace sl::test {

AudioClipRef ToneClip(const std::string& name, float seconds, float amplitude, int rate) {
    // For example, 0.05 s at 48000 Hz gives 2400 samples; a part of a sample is dropped.
    const auto frames = static_cast<size_t>(seconds * static_cast<float>(rate));
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = (i / 24) % 2 == 0 ? amplitude : -amplitude; // 1 kHz at 48 kHz
    return std::make_shared<const AudioClip>(name, rate, 1, std::move(samples));
}

float Rms(const std::vector<float>& stereo, size_t firstFrame, size_t frameCount) {
    double sum = 0;
    size_t n = 0;
    // Stops at the end of the buffer and counts the frames really read, so a range that runs past
    // the end is averaged over what exists, and an empty one gives 0.
    for (size_t f = firstFrame; f < firstFrame + frameCount && 2 * f < stereo.size(); ++f, ++n)
        sum += double{stereo[2 * f]} * stereo[2 * f];
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

AudioFixture::AudioFixture() {
    RegisterPlatformTypes();
    RegisterAudioTypes();
    // A fixed seed makes random choices repeat from run to run. Members of derived fixtures are
    // built after this.
    Random::Seed(1);
}

AudioFixture::~AudioFixture() {}

std::unique_ptr<AudioModule> AudioFixture::NewLoopbackModule(Engine& engine) {
    PinOpenAlSettings();
    std::string error;
    auto device = AudioDevice::OpenLoopback(48000, &error);
    // Thrown because a gtest ASSERT can't be used in a function that returns a value.
    if (!device) throw std::runtime_error(error);
    device->SetCapture(true);
    auto module = std::make_unique<AudioModule>(engine, std::move(device));
    engine.AddModule(*module);
    return module;
}

GameObject& AudioFixture::NewListener(Scene& scene) {
    GameObject& object = scene.CreateObject("Main Camera");
    object.AddComponent<AudioListener>();
    return object;
}

SystemAudio& AudioFixture::NewAudioSystem(Scene& scene) {
    return scene.CreateObject("SystemAudio").AddComponent<SystemAudio>();
}

AudioCue& AudioFixture::MakeCue(const std::string& name, std::vector<AudioClipRef> clips,
                                int type) {
    AudioCue& cue = scene.CreateObject(name).AddComponent<AudioCue>();
    for (AudioClipRef& clip : clips) {
        AudioCue::Clip c;
        c.m_sound = std::move(clip);
        cue.m_sounds.push_back(std::move(c));
    }
    cue.m_type = type;
    // Needs the complete clip list, since it sums the weights: two clips of 100 give 200.
    cue.UpdateWeights();
    return cue;
}

float AudioFixture::LastLevel() const {
    const std::vector<float>& last = device.LastRender();
    return Rms(last, 0, last.size() / 2);
}

} // namespace sl::test
