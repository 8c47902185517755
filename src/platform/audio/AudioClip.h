#pragma once
// Decoded audio data: float samples with their name, rate, channels and length, known at load.
// Clips are shared (`AudioClipRef`); the duplicate rule of the game compares them by identity.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    /// Interleaved samples of `channels` (1 or 2) channels at `rate` frames per second.
    AudioClip(std::string name, int rate, int channels, std::vector<float> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Decodes a WAV or OGG file; on failure logs one error line naming the file and returns
    /// an absent clip.
    static AudioClipRef Load(const std::string& path);

    const std::string& Name() const { return m_name; }
    int Frequency() const { return m_rate; }
    int Channels() const { return m_channels; }
    int64_t Frames() const { return static_cast<int64_t>(m_samples.size()) / m_channels; }
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(m_rate); }
    const std::vector<float>& Samples() const { return m_samples; }

    /// The device buffer holding these samples, made on first use on the current device;
    /// 0 when no device is open.
    unsigned DeviceBuffer() const;

private:
    std::string m_name;
    int m_rate;
    int m_channels;
    std::vector<float> m_samples;
    mutable unsigned m_buffer = 0;
    mutable uint64_t m_bufferDevice = 0;
};

} // namespace sl
