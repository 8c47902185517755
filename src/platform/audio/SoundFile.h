#pragma once
// Reading and writing sound files (WAV, OGG): whole as float samples for asset tools, or a
// block at a time as 16-bit samples for the game's clips and streams.

#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag; // libsndfile's file

namespace sl {

enum class SoundFileFormat { Wav, Ogg };

struct SoundData {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
};

class SoundFile {
public:
    /// Decodes `path`; false with a one-line reason in `error` when it cannot.
    static bool Read(const std::string& path, SoundData& out, std::string& error);
    /// Encodes `data` to `path`; false with a one-line reason in `error` when it cannot.
    static bool Write(const std::string& path, const SoundData& data, SoundFileFormat format,
                      std::string& error);
    /// The frames a WAV file's header says its samples hold (more than it holds when the file
    /// was cut short); -1 for another format or a length the header leaves open.
    static int64_t DeclaredWavFrames(const std::string& path);
};

/// An open sound file of one or two channels, read as interleaved 16-bit samples.
class SoundReader {
public:
    SoundReader() = default;
    ~SoundReader();
    SoundReader(const SoundReader&) = delete;
    SoundReader& operator=(const SoundReader&) = delete;

    /// Opens `path` (closing what was open); false with a one-line reason in `error` when it
    /// cannot be read or holds no sound of one or two channels.
    bool Open(const std::string& path, std::string& error);
    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }
    int64_t Frames() const { return m_frames; }
    /// Reads up to `frames` frames into `out`; the number read, 0 at the end or on an error.
    int64_t Read(int16_t* out, int64_t frames);
    /// Goes back to the first frame; false when the file cannot.
    bool Rewind();

private:
    sf_private_tag* m_file = nullptr;
    int m_rate = 0, m_channels = 0;
    int64_t m_frames = 0;
    bool m_floats = false; // float or double samples, scaled to 16 bits here
};

} // namespace sl
