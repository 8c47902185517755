#pragma once
// Private to the audio folder: a streamed clip played on one device source through a few
// device buffers, queued in turn and refilled from the clip's file as the source plays them,
// so a long sound costs a quarter of a second of samples at a time, not its whole length. A
// looping clip's reads go round to its start. Headless runs render each frame's samples after
// the frame's refill, so the source never runs dry and plays exactly as a whole buffer would.

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sl {

class SoundStream {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kBufferFrames = 12000; // a quarter of a second at 48 kHz

    explicit SoundStream(AudioClipRef clip);
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    const AudioClipRef& Clip() const { return m_clip; }
    /// Queues the clip from its start on the stopped `source` of `device`; false when nothing
    /// could be.
    bool Start(AudioDevice& device, unsigned source, bool loop);
    /// Deletes the buffers made on `device` (those of an earlier device went with it).
    void Release(AudioDevice& device);
    /// Takes back the buffers `source` has played and queues them again with what follows;
    /// starts the source again if a real device ran it dry while more was queued.
    void Refill(unsigned source, bool loop);
    /// Takes every buffer off the stopped `source`.
    void Detach(unsigned source);
    /// Seconds into the clip of what `source` plays now.
    float Seconds(unsigned source) const;

private:
    struct Queued {
        unsigned buffer;
        int64_t start; // the clip's frame at the buffer's start
        int frames;
    };
    bool MakeBuffers(AudioDevice& device);
    /// Reads the next block into `buffer` and queues it; false at the end of a one-shot clip.
    bool Queue(unsigned source, unsigned buffer, bool loop);

    AudioClipRef m_clip;
    SoundReader m_reader;
    bool m_open = false;
    std::vector<int16_t> m_block;
    std::array<unsigned, kBuffers> m_buffers{};
    uint64_t m_device = 0;
    std::array<Queued, kBuffers> m_queued{}; // in play order, from m_head
    int m_head = 0, m_count = 0;
    int64_t m_next = 0; // the clip's frame the next read starts at
};

} // namespace sl
