/*
 * Turns a sound file or samples made in code into a clip, and hands the samples to OpenAL when a
 * buffer is first asked for. Decode opens the file, then either keeps just the path of a long one
 * or reads all of a short one; Load adds the logging. The clip stays constant apart from its
 * cached buffer id, which counts only for the device that made it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundFile.h"
#include "platform/base/Log.h"

#include "platform/audio/AlExtensions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace sl {
namespace {

int OneOrTwo(int channels) {
    return channels == 2 ? 2 : 1;
}

// Clamps before scaling, so loud input cannot overflow 16 bits: 1.5 becomes 32767, -1 becomes
// -32767 and 0.5 becomes 16384.
std::vector<int16_t> ToShort(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float v) {
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

} // namespace

AudioClip::AudioClip(std::string name, int rate, int channels, std::vector<int16_t> samples)
    : m_name(std::move(name)), m_rate(rate > 0 ? rate : 1), m_channels(OneOrTwo(channels)),
      m_samples(std::move(samples)) {
    // Drops a trailing partial frame: 5 stereo samples become 4, which is 2 frames.
    m_samples.resize(m_samples.size() - m_samples.size() % static_cast<size_t>(m_channels));
    m_frames = static_cast<int64_t>(m_samples.size()) / m_channels;
}

AudioClip::AudioClip(std::string name, int rate, int channels, const std::vector<float>& samples)
    : AudioClip(std::move(name), rate, channels, ToShort(samples)) {}

AudioClip::AudioClip(std::string name, std::string path, int rate, int channels, int64_t frames)
    : m_name(std::move(name)), m_path(std::move(path)), m_rate(rate > 0 ? rate : 1),
      m_channels(OneOrTwo(channels)), m_frames(std::max<int64_t>(frames, 0)) {}

AudioClip::~AudioClip() = default; // the device deletes its buffers when it closes

AudioClipRef AudioClip::Load(const std::string& path) {
    std::string error;
    std::string shortfall;
    AudioClipRef clip = Decode(path, error, shortfall);
    // A file cut short plays what it holds, under one line (an error: the level check counts it).
    if (!shortfall.empty()) Log::Error(shortfall);
    if (!clip) Log::Error("Audio clip not loaded: " + error);
    return clip;
}

AudioClipRef AudioClip::Decode(const std::string& path, std::string& error,
                               std::string& shortfall) {
    SoundReader reader;
    if (!reader.Open(path, error)) return nullptr;
    if (const int64_t declared = SoundFile::DeclaredWavFrames(path); declared > reader.Frames())
        shortfall = "Audio clip cut short: " + path + " holds " + std::to_string(reader.Frames()) +
                    " of the " + std::to_string(declared) + " frames its header declares";
    std::string name = std::filesystem::path(path).stem().string();
    // A file of 176400 frames at 44100 a second lasts exactly 4 seconds and is streamed; with one
    // frame less it is decoded.
    const double seconds = static_cast<double>(reader.Frames()) / reader.Rate();
    if (seconds >= kStreamedSeconds)
        return std::make_shared<const AudioClip>(std::move(name), path, reader.Rate(),
                                                 reader.Channels(), reader.Frames());
    std::vector<int16_t> samples(static_cast<size_t>(reader.Frames() * reader.Channels()));
    const int64_t read = reader.Read(samples.data(), reader.Frames());
    if (read <= 0) {
        error = path + ": corrupt sound file";
        return nullptr;
    }
    // The reader may give fewer frames than it announced; the unread tail would otherwise play as
    // silence.
    samples.resize(static_cast<size_t>(read * reader.Channels()));
    return std::make_shared<const AudioClip>(std::move(name), reader.Rate(), reader.Channels(),
                                             std::move(samples));
}

unsigned AudioClip::DeviceBuffer(AudioDevice& device) const {
    if (m_samples.empty()) return 0;
    // An id from an earlier device means nothing on this one, so the generation must match too.
    if (m_buffer && m_bufferDevice == device.Generation()) return m_buffer;
    ALuint buffer = 0;
    // Clears any older error, so that the check below speaks for alGenBuffers alone.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, m_channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, m_samples.data(),
                 static_cast<ALsizei>(m_samples.size() * sizeof(int16_t)), m_rate);
    // Tracked before the upload is checked, so the device deletes the buffer even when the upload
    // failed.
    device.TrackBuffer(buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    m_buffer = buffer;
    m_bufferDevice = device.Generation();
    return m_buffer;
}

} // namespace sl
