#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundFile.h"
#include "platform/base/Log.h"

#include "platform/audio/AlExtensions.h"

#include <filesystem>

namespace sl {

AudioClip::AudioClip(std::string name, int rate, int channels, std::vector<float> samples)
    : m_name(std::move(name)), m_rate(rate > 0 ? rate : 1), m_channels(channels == 2 ? 2 : 1),
      m_samples(std::move(samples)) {
    m_samples.resize(m_samples.size() - m_samples.size() % static_cast<size_t>(m_channels));
}

AudioClip::~AudioClip() = default; // the device deletes its buffers when it closes

AudioClipRef AudioClip::Load(const std::string& path) {
    SoundData data;
    std::string error;
    if (!SoundFile::Read(path, data, error)) {
        Log::Error("Audio clip not loaded: " + error);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::filesystem::path(path).stem().string(), data.rate,
                                             data.channels, std::move(data.samples));
}

unsigned AudioClip::DeviceBuffer() const {
    AudioDevice* device = AudioDevice::Current();
    if (!device || m_samples.empty()) return 0;
    if (m_buffer && m_bufferDevice == device->Generation()) return m_buffer;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, m_channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                 m_samples.data(), static_cast<ALsizei>(m_samples.size() * sizeof(float)), m_rate);
    device->TrackBuffer(buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    m_buffer = buffer;
    m_bufferDevice = device->Generation();
    return m_buffer;
}

} // namespace sl
