#include "platform/audio/SoundStream.h"

#include "platform/audio/AudioDevice.h"
#include "platform/base/Log.h"

#include "platform/audio/AlExtensions.h"

namespace sl {

SoundStream::SoundStream(AudioClipRef clip) : m_clip(std::move(clip)) {
    std::string error;
    m_open = m_clip && m_reader.Open(m_clip->StreamPath(), error);
    if (m_clip && !m_open) Log::Error("Audio clip not streamed: " + error);
    if (m_open)
        m_block.resize(static_cast<size_t>(kBufferFrames) *
                       static_cast<size_t>(m_reader.Channels()));
}

void SoundStream::Release(AudioDevice& device) {
    if (device.Generation() != m_device || !m_buffers[0]) return;
    alDeleteBuffers(kBuffers, m_buffers.data());
    device.ForgetBuffers(m_buffers.data(), kBuffers);
    m_buffers.fill(0);
}

bool SoundStream::MakeBuffers(AudioDevice& device) {
    if (m_buffers[0] && m_device == device.Generation()) return true;
    alGetError();
    alGenBuffers(kBuffers, m_buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        m_buffers.fill(0);
        return false;
    }
    for (const unsigned b : m_buffers)
        device.TrackBuffer(b);
    m_device = device.Generation();
    return true;
}

bool SoundStream::Queue(unsigned source, unsigned buffer, bool loop) {
    const int channels = m_reader.Channels();
    int frames = 0;
    const int64_t start = m_next;
    while (frames < kBufferFrames) {
        const int64_t read =
            m_reader.Read(m_block.data() + frames * channels, kBufferFrames - frames);
        frames += static_cast<int>(read);
        m_next += read;
        if (read > 0) continue;
        // The end of the file (or a read error): a looping clip goes round to its start.
        if (!loop || m_next == 0 || !m_reader.Rewind()) break;
        m_next = 0;
    }
    if (frames == 0) return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, m_block.data(),
                 static_cast<ALsizei>(frames * channels * static_cast<int>(sizeof(int16_t))),
                 m_reader.Rate());
    alSourceQueueBuffers(source, 1, &buffer);
    m_queued[static_cast<size_t>((m_head + m_count) % kBuffers)] = {buffer, start, frames};
    ++m_count;
    return true;
}

bool SoundStream::Start(AudioDevice& device, unsigned source, bool loop) {
    Detach(source);
    if (!m_open || !MakeBuffers(device) || !m_reader.Rewind()) return false;
    m_next = 0;
    for (const unsigned b : m_buffers)
        if (!Queue(source, b, loop)) break;
    return m_count > 0;
}

void SoundStream::Refill(unsigned source, bool loop) {
    if (m_count == 0) return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    bool more = true;
    for (; processed > 0 && m_count > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        m_head = (m_head + 1) % kBuffers;
        --m_count;
        more = more && Queue(source, buffer, loop);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED && more && m_count > 0) alSourcePlay(source);
}

void SoundStream::Detach(unsigned source) {
    alSourcei(source, AL_BUFFER, 0);
    m_head = m_count = 0;
}

float SoundStream::Seconds(unsigned source) const {
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    const int64_t frames = m_clip->Frames();
    for (int i = 0; i < m_count; ++i) {
        const Queued& q = m_queued[static_cast<size_t>((m_head + i) % kBuffers)];
        if (offset < q.frames) {
            const int64_t at = frames > 0 ? (q.start + offset) % frames : 0;
            return static_cast<float>(at) / static_cast<float>(m_clip->Frequency());
        }
        offset -= q.frames;
    }
    return 0;
}

} // namespace sl
