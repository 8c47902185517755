#pragma once
// Audio data: its name, rate, channels and length, known at load. A short clip is decoded
// whole into 16-bit samples; a long one (music, ambience) stays in its file and is read while
// it plays (`SoundStream`), so loading it decodes nothing. Clips are shared (`AudioClipRef`);
// the duplicate rule of the game compares them by identity.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class AudioClip;
class AudioDevice;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    /// Clips at least this long are streamed from their file.
    static constexpr double kStreamedSeconds = 4.0;

    /// Interleaved samples of `channels` (1 or 2) channels at `rate` frames per second.
    AudioClip(std::string name, int rate, int channels, std::vector<int16_t> samples);
    /// The same from float samples in [-1, 1] (clipped), for sounds made in code.
    AudioClip(std::string name, int rate, int channels, const std::vector<float>& samples);
    /// A clip of `frames` frames played from the file at `path` as it plays.
    AudioClip(std::string name, std::string path, int rate, int channels, int64_t frames);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Opens a WAV or OGG file: decoded when short, streamed when long. On failure logs one
    /// error line naming the file and returns an absent clip.
    static AudioClipRef Load(const std::string& path);
    /// The same without the log: on failure an absent clip and `error` naming the file and
    /// what is wrong; `shortfall` set for a file that loads but is cut short. Touches nothing
    /// shared, so clips may be decoded on several threads.
    static AudioClipRef Decode(const std::string& path, std::string& error, std::string& shortfall);

    const std::string& Name() const { return m_name; }
    int Frequency() const { return m_rate; }
    int Channels() const { return m_channels; }
    int64_t Frames() const { return m_frames; }
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(m_rate); }
    /// Played from its file; it then holds no samples.
    bool IsStreamed() const { return !m_path.empty(); }
    const std::string& StreamPath() const { return m_path; }
    const std::vector<int16_t>& Samples() const { return m_samples; }

    /// The device buffer holding these samples, made on first use on the current device;
    /// 0 when no device is open or the clip is streamed.
    unsigned DeviceBuffer(AudioDevice& device) const;

private:
    std::string m_name;
    std::string m_path;
    int m_rate;
    int m_channels;
    int64_t m_frames = 0;
    std::vector<int16_t> m_samples;
    mutable unsigned m_buffer = 0;
    mutable uint64_t m_bufferDevice = 0;
};

} // namespace sl
