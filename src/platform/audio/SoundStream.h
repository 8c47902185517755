#pragma once
// Private to the audio folder: a streamed clip played on one device source a block of a quarter
// of a second at a time, read from the clip's file as the source plays, so a long sound costs a
// second of samples, not its whole length. A looping clip's reads go round to its start.
//
// Where the device maps buffers (`BufferMapping`), the blocks go into one mapped buffer that the
// source loops over as a ring, each refilled in place once played: a refill asks OpenAL for no
// memory. Elsewhere (the browser's OpenAL) they go into a few buffers queued on the source in
// turn. Headless runs render each frame's samples after the frame's refill, so the source never
// runs dry and plays exactly as a whole buffer would.

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundFile.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sl {

struct BufferMapping;

class SoundStream {
public:
    static constexpr int kBuffers = 4;          // blocks in play at once
    static constexpr int kBufferFrames = 12000; // a quarter of a second at 48 kHz

    explicit SoundStream(AudioClipRef clip);
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    const AudioClipRef& Clip() const { return m_clip; }
    /// Puts the clip from its start on the stopped `source` of `device`; false when nothing
    /// could be.
    bool Start(AudioDevice& device, unsigned source, bool loop);
    /// Deletes the buffers made on `device` (those of an earlier device went with it).
    void Release(AudioDevice& device);
    /// Gives the blocks `source` has played what follows them; stops a ring that has played
    /// past a one-shot clip's end, and starts a queue again that a real device ran dry while
    /// more was queued.
    void Refill(unsigned source, bool loop);
    /// Takes every buffer off the stopped `source`.
    void Detach(unsigned source);
    /// Seconds into the clip of what `source` plays now; 0 past a one-shot clip's end.
    float Seconds(unsigned source) const;
    /// Whether `source` has played past the end of a one-shot clip (a ring goes on over
    /// silence until the next refill stops it).
    bool Ended(unsigned source) const;

private:
    struct Block {
        int64_t start; // the clip's frame at the block's start
        int frames;
    };
    bool MakeBuffers(AudioDevice& device);
    /// Makes `count` buffers on `device`.
    bool Generate(AudioDevice& device, int count);
    /// Makes the ring's one buffer and maps it; false (and nothing made) when it cannot be.
    bool MakeRing(AudioDevice& device, const BufferMapping& mapping);
    bool IsRing() const { return m_ring != nullptr; }
    /// Reads up to a block of the clip into `out`, going round when looping; the frames read.
    int Read(int16_t* out, bool loop);
    /// Fills the next place in play order (a ring's slot or the freed queue `buffer`) with the
    /// next block; false at the end of a one-shot clip.
    bool Submit(unsigned source, unsigned buffer, bool loop);
    /// Frames `source` is past the start of the block it plays first.
    int64_t OffsetInBlocks(unsigned source) const;
    /// The clip's frame at `offset` frames past the first block's start; -1 past the end.
    int64_t ClipFrameAt(int64_t offset) const;
    int Format() const;
    int64_t RingFrames() const { return int64_t{kBuffers} * kBufferFrames; }

    AudioClipRef m_clip;
    SoundReader m_reader;
    bool m_open = false;
    uint64_t m_device = 0;
    // The ring: one buffer mapped at `m_ring` for its whole life; or the queue's buffers and
    // the block read before it is handed to one.
    std::array<unsigned, kBuffers> m_buffers{};
    int m_bufferCount = 0;
    const BufferMapping* m_mapping = nullptr;
    int16_t* m_ring = nullptr;
    std::vector<int16_t> m_block;
    std::array<Block, kBuffers> m_blocks{}; // in play order from m_head; a ring's slot each
    int m_head = 0, m_count = 0;
    int64_t m_next = 0; // the clip's frame the next read starts at
};

} // namespace sl
