// The sound clips' reader on arbitrary files named .wav: a file it refuses must come back with
// its one error line; a short clip holds whole frames, and a long one streams to its end and
// back to its start as a looping stream reads it.
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundFile.h"

#include "FuzzFile.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int64_t kBlockFrames = 12000;

void Stream(const sl::AudioClip& clip) {
    sl::SoundReader reader;
    std::string error;
    if (!reader.Open(clip.StreamPath(), error)) std::abort(); // it opened a moment ago
    std::vector<int16_t> block(static_cast<size_t>(kBlockFrames * reader.Channels()));
    int64_t total = 0;
    while (const int64_t read = reader.Read(block.data(), kBlockFrames)) {
        if (read < 0 || read > kBlockFrames) std::abort();
        total += read;
    }
    if (total > clip.Frames()) std::abort();
    if (reader.Rewind()) (void)reader.Read(block.data(), kBlockFrames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = sl::fuzz::WriteInput("clip.wav", data, size);
    std::string error, shortfall;
    const sl::AudioClipRef clip = sl::AudioClip::Decode(file, error, shortfall);
    if (!clip) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (clip->Channels() < 1 || clip->Channels() > 2 || clip->Frequency() <= 0) std::abort();
    if (clip->IsStreamed())
        Stream(*clip);
    else if (clip->Samples().empty() || clip->Samples().size() % clip->Channels() != 0)
        std::abort();
    return 0;
}
