/*
 * Plays a clip from its file by keeping a few blocks decoded ahead of the source. Start rewinds
 * the file and fills the blocks, Refill replaces those already played, Detach empties them and
 * Release deletes the buffers. The blocks lie in one mapped buffer that the source goes round as a
 * ring or, where mapping is not offered or fails, in separate buffers queued on the source. Either
 * way m_head and m_count mark the blocks in use and m_blocks holds where in the clip each begins,
 * from which Seconds and Ended work out the position.
 */
#include "platform/audio/SoundStream.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/BufferMapping.h"
#include "platform/base/Log.h"

#include "platform/audio/AlExtensions.h"

#include <algorithm>

namespace sl {

SoundStream::SoundStream(AudioClipRef clip) : m_clip(std::move(clip)) {
    std::string error;
    m_open = m_clip && m_reader.Open(m_clip->StreamPath(), error);
    if (m_clip && !m_open) Log::Error("Audio clip not streamed: " + error);
}

int SoundStream::Format() const {
    return m_reader.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

void SoundStream::Release(AudioDevice& device) {
    if (device.Generation() != m_device || m_bufferCount == 0) return;
    if (IsRing()) m_mapping->unmap(m_buffers[0]);
    alDeleteBuffers(m_bufferCount, m_buffers.data());
    device.ForgetBuffers(m_buffers.data(), m_bufferCount);
    m_buffers.fill(0);
    m_bufferCount = 0;
    m_ring = nullptr;
}

bool SoundStream::Generate(AudioDevice& device, int count) {
    // Clears an older error, so the check below sees only that of alGenBuffers.
    alGetError();
    alGenBuffers(count, m_buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        m_buffers.fill(0);
        return false;
    }
    for (int i = 0; i < count; ++i)
        device.TrackBuffer(m_buffers[static_cast<size_t>(i)]);
    m_bufferCount = count;
    m_device = device.Generation();
    return true;
}

bool SoundStream::MakeRing(AudioDevice& device, const BufferMapping& mapping) {
    if (!Generate(device, 1)) return false;
    const auto bytes = static_cast<ALsizei>(RingFrames() * m_reader.Channels() *
                                            static_cast<int64_t>(sizeof(int16_t)));
    // Persistent access lets the source play the buffer while it stays mapped for writing.
    const ALbitfieldSOFT access = AL_MAP_WRITE_BIT_SOFT | AL_MAP_PERSISTENT_BIT_SOFT;
    mapping.storage(m_buffers[0], Format(), nullptr, bytes, m_reader.Rate(), access);
    m_ring = static_cast<int16_t*>(mapping.map(m_buffers[0], 0, bytes, access));
    if (m_ring) {
        m_mapping = &mapping;
        return true;
    }
    Log::Warning("Audio stream of " + m_clip->Name() + " not mapped (OpenAL error " +
                 std::to_string(alGetError()) + "); its blocks are queued instead");
    Release(device);
    return false;
}

bool SoundStream::MakeBuffers(AudioDevice& device) {
    if (m_bufferCount > 0 && m_device == device.Generation()) return true;
    // A ring left from another device points into that device's buffer.
    m_ring = nullptr;
    if (const BufferMapping* mapping = device.Mapping(); mapping && MakeRing(device, *mapping))
        return true;
    if (!Generate(device, kBuffers)) return false;
    m_block.resize(static_cast<size_t>(kBufferFrames) * static_cast<size_t>(m_reader.Channels()));
    return true;
}

int SoundStream::Read(int16_t* out, bool loop) {
    const int channels = m_reader.Channels();
    int frames = 0;
    // If a block were 100 frames and a looping clip had 30 left, the reads would give 30, then 0,
    // then 70 from the start, leaving m_next at 70. A file that yields nothing even from its start
    // ends the loop, which would otherwise rewind for ever.
    while (frames < kBufferFrames) {
        const int64_t read = m_reader.Read(out + frames * channels, kBufferFrames - frames);
        frames += static_cast<int>(read);
        m_next += read;
        if (read > 0) continue;
        // The end of the file (or a read error): a looping clip goes round to its start.
        if (!loop || m_next == 0 || !m_reader.Rewind()) break;
        m_next = 0;
    }
    return frames;
}

bool SoundStream::Submit(unsigned source, unsigned buffer, bool loop) {
    const int64_t start = m_next;
    // The first free slot: with four blocks, a head of 3 and a count of 2 it is slot 1.
    const auto slot = static_cast<size_t>((m_head + m_count) % kBuffers);
    const int channels = m_reader.Channels();
    int frames = 0;
    if (IsRing()) {
        int16_t* out = m_ring + static_cast<ptrdiff_t>(slot) * kBufferFrames * channels;
        frames = Read(out, loop);
        // What follows a one-shot clip's end plays as silence until the refill stops it.
        std::fill(out + frames * channels, out + kBufferFrames * channels, int16_t{0});
        if (m_mapping->flush)
            m_mapping->flush(
                m_buffers[0],
                static_cast<ALsizei>(slot * kBufferFrames * channels * sizeof(int16_t)),
                static_cast<ALsizei>(kBufferFrames * channels * sizeof(int16_t)));
    } else {
        frames = Read(m_block.data(), loop);
        if (frames > 0) {
            alBufferData(
                buffer, Format(), m_block.data(),
                static_cast<ALsizei>(frames * channels * static_cast<int>(sizeof(int16_t))),
                m_reader.Rate());
            alSourceQueueBuffers(source, 1, &buffer);
        }
    }
    if (frames == 0) return false;
    m_blocks[slot] = {start, frames};
    ++m_count;
    return true;
}

bool SoundStream::Start(AudioDevice& device, unsigned source, bool loop) {
    // OpenAL does not let a buffer be refilled while it is still on a source.
    Detach(source);
    if (!m_open || !MakeBuffers(device) || !m_reader.Rewind()) return false;
    m_next = 0;
    for (int i = 0; i < kBuffers; ++i)
        if (!Submit(source, IsRing() ? 0 : m_buffers[static_cast<size_t>(i)], loop)) break;
    if (m_count == 0) return false;
    if (IsRing()) alSourcei(source, AL_BUFFER, static_cast<ALint>(m_buffers[0]));
    // The ring goes round for a one-shot clip too. A queue must not loop, or OpenAL would not
    // report its blocks as played.
    alSourcei(source, AL_LOOPING, IsRing() ? AL_TRUE : AL_FALSE);
    return true;
}

void SoundStream::Refill(unsigned source, bool loop) {
    if (m_count == 0) return;
    ALint played = 0;
    if (IsRing()) {
        ALint offset = 0;
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        // With four blocks, a head of 3 and the source in block 1, (1 - 3 + 4) % 4 = 2 blocks are
        // done: 3 and 0. A full turn between two refills would count as none.
        played = (offset / kBufferFrames - m_head + kBuffers) % kBuffers;
    } else {
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
    }
    bool more = true;
    for (; played > 0 && m_count > 0; --played) {
        ALuint buffer = 0;
        if (!IsRing()) alSourceUnqueueBuffers(source, 1, &buffer);
        // The head moves on before Submit, so that with all blocks in use Submit lands on the slot
        // just freed.
        m_head = (m_head + 1) % kBuffers;
        --m_count;
        more = more && Submit(source, buffer, loop);
    }
    if (IsRing()) {
        if (Ended(source)) alSourceStop(source);
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // When a refill comes late the queue runs dry and OpenAL stops the source; with fresh blocks
    // queued it is started again.
    if (state == AL_STOPPED && more && m_count > 0) alSourcePlay(source);
}

void SoundStream::Detach(unsigned source) {
    alSourcei(source, AL_BUFFER, 0);
    m_head = m_count = 0;
}

int64_t SoundStream::OffsetInBlocks(unsigned source) const {
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    if (!IsRing()) return offset; // the queue starts with the first block
    // With blocks of 100 frames, a ring of 400 and a head of 3, a device offset of 50 gives (50 -
    // 300 + 400) % 400 = 150, halfway into the second block in use.
    return (offset - int64_t{m_head} * kBufferFrames + RingFrames()) % RingFrames();
}

int64_t SoundStream::ClipFrameAt(int64_t offset) const {
    for (int i = 0; i < m_count; ++i) {
        const Block& b = m_blocks[static_cast<size_t>((m_head + i) % kBuffers)];
        if (offset < b.frames) return b.start + offset;
        if (IsRing() && offset < kBufferFrames) return -1; // the silence after the end
        offset -= IsRing() ? kBufferFrames : b.frames;
    }
    return -1;
}

float SoundStream::Seconds(unsigned source) const {
    const int64_t at = ClipFrameAt(OffsetInBlocks(source));
    const int64_t frames = m_clip->Frames();
    if (at < 0 || frames <= 0) return 0;
    // A block that goes round the loop runs past the clip's length: a start of 970 and an offset
    // of 50 give 1020, which in a clip of 1000 frames is frame 20.
    return static_cast<float>(at % frames) / static_cast<float>(m_clip->Frequency());
}

bool SoundStream::Ended(unsigned source) const {
    return IsRing() && ClipFrameAt(OffsetInBlocks(source)) < 0;
}

} // namespace sl
