/*
 * Uses libsndfile to decode whole files to floats, to write them, and to read them a block at a
 * time as 16-bit samples; a small header parser of its own finds the length a WAV declares. Both
 * ways of reading check the file with Supported first, so the code after it can count on one or
 * two channels and a positive frame count. SoundReader's Open settles the channel count and sample
 * kind that its Read works by, and each Read goes on where the last one ended until Rewind.
 */
#include "platform/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace sl {
namespace {

// That is 86,400,000 frames. The limit counts frames, not time, so at 96 kHz it is a quarter of an
// hour.
constexpr sf_count_t kMaxFrames = sf_count_t{48000} * 60 * 30; // half an hour at 48 kHz

// Closes the file on every way out of Read and Write; Get is null when opening failed.
class FileHandle {
public:
    FileHandle(const std::string& path, int mode, SF_INFO& info)
        : m_file(sf_open(path.c_str(), mode, &info)) {}
    ~FileHandle() {
        if (m_file) sf_close(m_file);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    SNDFILE* Get() const { return m_file; }

private:
    SNDFILE* m_file;
};

// Whether the game plays what `info` describes; false with the reason in `error`.
bool Supported(const SF_INFO& info, const std::string& path, std::string& error) {
    if (info.channels >= 1 && info.channels <= 2 && info.samplerate > 0 && info.frames > 0 &&
        info.frames <= kMaxFrames)
        return true;
    error = path + ": unsupported sound file (" + std::to_string(info.channels) + " channels, " +
            std::to_string(info.frames) + " frames)";
    return false;
}

// The last byte is the highest: the bytes 44 AC (hex) give AC, then AC44, which is 44100.
uint32_t LittleEndian(const unsigned char* at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | at[i];
    return v;
}

} // namespace

int64_t SoundFile::DeclaredWavFrames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t blockAlign = 0; // bytes a frame (of PCM and float samples)
    unsigned char chunk[16];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const uint32_t size = LittleEndian(chunk + 4, 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // 0 and 0xFFFFFFFF: a streaming writer's length left open.
            if (blockAlign == 0 || size == 0 || size == 0xFFFFFFFFu) return -1;
            // A chunk of 176400 bytes at 4 bytes a frame declares 44100 frames.
            return size / blockAlign;
        }
        // Chunks start at even offsets, so an odd size is followed by one padding byte: 5 bytes of
        // content skip 6. The 16 bytes read from a fmt chunk come off the skip, so a size of 18
        // leaves 2.
        std::streamoff skip = static_cast<std::streamoff>(size) + (size & 1);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (!in.read(reinterpret_cast<char*>(chunk), 16)) return -1;
            blockAlign = LittleEndian(chunk + 12, 2);
            skip -= 16;
        }
        in.seekg(skip, std::ios::cur);
    }
    // No full chunk header is left, so the file has no data chunk to go by.
    return -1;
}

bool SoundFile::Read(const std::string& path, SoundData& out, std::string& error) {
    SF_INFO info{};
    const FileHandle file(path, SFM_READ, info);
    if (!file.Get()) {
        error = path + ": cannot read sound file: " + sf_strerror(nullptr);
        return false;
    }
    if (!Supported(info, path, error)) return false;
    out.rate = info.samplerate;
    out.channels = info.channels;
    out.samples.assign(static_cast<size_t>(info.frames * info.channels), 0.0f);
    const sf_count_t read = sf_readf_float(file.Get(), out.samples.data(), info.frames);
    if (read <= 0) {
        error = path + ": corrupt sound file: " + sf_strerror(file.Get());
        return false;
    }
    // A file cut short decodes to fewer frames than its header says; the zeros beyond them are
    // dropped.
    out.samples.resize(static_cast<size_t>(read * info.channels));
    return true;
}

SoundReader::~SoundReader() {
    if (m_file) sf_close(m_file);
}

bool SoundReader::Open(const std::string& path, std::string& error) {
    if (m_file) sf_close(m_file);
    SF_INFO info{};
    m_file = sf_open(path.c_str(), SFM_READ, &info);
    if (!m_file) {
        error = path + ": cannot read sound file: " + sf_strerror(nullptr);
        return false;
    }
    if (!Supported(info, path, error)) {
        sf_close(m_file);
        // Without this the destructor or the next Open would close the file a second time.
        m_file = nullptr;
        return false;
    }
    m_rate = info.samplerate;
    m_channels = info.channels;
    m_frames = info.frames;
    // The mask drops the container and leaves the sample encoding, so float samples are recognised
    // in any kind of file.
    const int sub = info.format & SF_FORMAT_SUBMASK;
    m_floats = sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
    return true;
}

int64_t SoundReader::Read(int16_t* out, int64_t frames) {
    if (!m_file || frames <= 0) return 0;
    if (!m_floats) {
        const sf_count_t read = sf_readf_short(m_file, out, frames);
        return read > 0 ? read : 0;
    }
    // libsndfile reads float samples as integers unscaled; they are scaled here, a block at a
    // time.
    constexpr sf_count_t kBlock = 1024;
    // Room for two channels, the most that Supported lets through.
    float block[kBlock * 2];
    int64_t done = 0;
    while (done < frames) {
        const sf_count_t read = sf_readf_float(m_file, block, std::min(kBlock, frames - done));
        if (read <= 0) break;
        // Clamping keeps loud samples from wrapping round: 1.5 becomes 32767, 0.5 becomes 16384
        // and -1 becomes -32767.
        for (sf_count_t i = 0; i < read * m_channels; ++i)
            out[done * m_channels + i] =
                static_cast<int16_t>(std::lround(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f));
        done += read;
    }
    return done;
}

bool SoundReader::Rewind() {
    return m_file && sf_seek(m_file, 0, SEEK_SET) == 0;
}

bool SoundFile::Write(const std::string& path, const SoundData& data, SoundFileFormat format,
                      std::string& error) {
    if (data.channels < 1 || data.channels > 2 || data.rate <= 0 || data.samples.empty()) {
        error = path + ": no sound to write";
        return false;
    }
    SF_INFO info{};
    info.samplerate = data.rate;
    info.channels = data.channels;
    // WAV keeps the samples as floats; OGG is compressed with Vorbis, which loses some detail.
    info.format = format == SoundFileFormat::Wav ? (SF_FORMAT_WAV | SF_FORMAT_FLOAT)
                                                 : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const FileHandle file(path, SFM_WRITE, info);
    if (!file.Get()) {
        error = path + ": cannot write sound file: " + sf_strerror(nullptr);
        return false;
    }
    const sf_count_t frames = static_cast<sf_count_t>(data.samples.size()) / data.channels;
    if (sf_writef_float(file.Get(), data.samples.data(), frames) != frames) {
        error = path + ": cannot write sound file: " + sf_strerror(file.Get());
        return false;
    }
    return true;
}

} // namespace sl
