#pragma once
// Reading and writing sound files (WAV, OGG) as float samples, for clips and asset tools.

#include <string>
#include <vector>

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
};

} // namespace sl
