/*
 * Plays one clip through an OpenAL source that is taken from the scene's device on first need and
 * given back at the end. Pitch, gain, distances and placement are kept in members, so they can be
 * set while no device serves the scene, and ApplyAll writes them when a source is taken. Handle
 * takes a source if none is held, while LiveDevice only finds one already there; both reach the
 * device through Device, which makes its context current. Every start goes through StartNow,
 * called by Play or by AdvanceAudioClock when a delay ends.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundStream.h"
#include "platform/scene/GameObject.h"

#include <AL/al.h>

#include <algorithm>

namespace sl {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    AudioDevice* device = LiveDevice();
    if (!device) return;
    // The source is stopped and the stream's buffers are taken off it before Release deletes them,
    // since OpenAL refuses to delete a buffer in use. Only then does the source go back to the
    // device.
    Halt();
    if (m_stream) m_stream->Release(*device);
    device->GiveSource(m_source, m_boundBuffer);
}

AudioDevice* AudioSource::Device() const {
    return AudioDevice::Use(gameObject().GetScene());
}

unsigned AudioSource::Handle() const {
    AudioDevice* device = Device();
    if (!device) return 0;
    // A source number means something only on the device that made it, so one from an earlier
    // device is passed over and another is taken.
    if (m_source && m_sourceDevice == device->Generation()) return m_source;
    return TakeSource(*device);
}

unsigned AudioSource::ClipBuffer(AudioDevice& device) const {
    return m_clip && !m_clip->IsStreamed() ? m_clip->DeviceBuffer(device) : 0;
}

unsigned AudioSource::TakeSource(AudioDevice& device) const {
    const unsigned buffer = ClipBuffer(device);
    m_source = device.TakeSource(buffer);
    if (!m_source) return 0;
    m_boundBuffer = buffer;
    m_sourceDevice = device.Generation();
    // A source given back by another sound may still carry that sound's pitch, gain and place, so
    // all of them are written anew.
    ApplyAll();
    return m_source;
}

void AudioSource::BindClip(AudioDevice& device) {
    if (ClipBuffer(device) == m_boundBuffer) return;
    device.GiveSource(m_source, m_boundBuffer);
    m_source = 0;
    TakeSource(device);
}

void AudioSource::ApplyAll() const {
    const unsigned s = m_source;
    alSourcef(s, AL_PITCH, m_pitch);
    ApplyLoop();
    alSourcef(s, AL_REFERENCE_DISTANCE, m_minDistance);
    alSourcef(s, AL_MAX_DISTANCE, m_maxDistance);
    alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    ApplyGain();
    ApplyPlacement();
}

void AudioSource::ApplyGain() const {
    if (m_source) alSourcef(m_source, AL_GAIN, m_silent ? 0.0f : m_volume);
}

void AudioSource::ApplyPlacement() const {
    if (!m_source) return;
    // A plain 2D source sits on the listener; a 3D one at its object's place.
    const bool flat = m_spatialBlend <= 0;
    // Relative to the listener, position zero is the listener itself, so a flat source sounds the
    // same wherever the listener goes.
    alSourcei(m_source, AL_SOURCE_RELATIVE, flat ? AL_TRUE : AL_FALSE);
    const Vec3 p = flat ? Vec3{} : gameObject().transform().Position();
    alSource3f(m_source, AL_POSITION, p.x, p.y, p.z);
}

void AudioSource::SetClip(AudioClipRef clip) {
    Stop();
    m_clip = std::move(clip);
    // Stop has already taken the buffers off the source, so the stream of another clip can delete
    // them. Setting the same clip again keeps its open file and buffers.
    if (m_stream && m_stream->Clip() != m_clip) {
        if (AudioDevice* device = LiveDevice()) m_stream->Release(*device);
        m_stream.reset();
    }
    if (Handle()) {
        BindClip(*Device());
        ApplyLoop();
    }
}

SoundStream* AudioSource::Stream() {
    if (!m_clip || !m_clip->IsStreamed()) return nullptr;
    if (!m_stream) m_stream = std::make_unique<SoundStream>(m_clip);
    return m_stream.get();
}

void AudioSource::ApplyLoop() const {
    // A streamed clip loops by its reads going round to its start; its stream sets the device
    // source's looping itself.
    if (m_source && !(m_clip && m_clip->IsStreamed()))
        alSourcei(m_source, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::Halt() {
    alSourceStop(m_source);
    if (m_stream) m_stream->Detach(m_source);
}

void AudioSource::SetVolume(float volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // The upkeep writes every sound's volume each frame; unchanged ones cost no device call.
    if (clamped == m_volume && IsLive()) return;
    m_volume = clamped;
    if (Handle()) ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
    m_pitch = std::max(pitch, MIN_PITCH);
    if (const unsigned s = Handle()) alSourcef(s, AL_PITCH, m_pitch);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (Handle()) ApplyLoop();
}

void AudioSource::SetLinearRolloff(bool linear) {
    m_linearRolloff = linear;
}

void AudioSource::SetMinDistance(float distance) {
    m_minDistance = std::max(distance, 0.0f);
    if (const unsigned s = Handle()) alSourcef(s, AL_REFERENCE_DISTANCE, m_minDistance);
}

void AudioSource::SetMaxDistance(float distance) {
    m_maxDistance = std::max(distance, 0.0f);
    if (const unsigned s = Handle()) alSourcef(s, AL_MAX_DISTANCE, m_maxDistance);
}

void AudioSource::SetSpatialBlend(float blend) {
    m_spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    if (Handle()) ApplyPlacement();
}

void AudioSource::Play() {
    m_waiting = false;
    m_delay = 0;
    StartNow();
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0) {
        Play();
        return;
    }
    // What plays now stops at once, and the source stays silent through the delay.
    if (Handle()) Halt();
    m_waiting = true;
    m_delay = seconds;
}

void AudioSource::StartNow() {
    if (!Handle() || !m_clip) return;
    AudioDevice& device = *Device();
    const bool silent = device.SilentStarts();
    if (m_silent != silent) {
        m_silent = silent;
        ApplyGain();
    }
    Halt();
    BindClip(device); // bound already unless the clip's samples came after SetClip
    // BindClip may have given the old source back without getting another.
    if (!m_source) return;
    if (SoundStream* stream = Stream(); stream && !stream->Start(device, m_source, m_loop)) return;
    ApplyPlacement();
    alSourcePlay(m_source);
}

AudioDevice* AudioSource::LiveDevice() const {
    if (!m_source) return nullptr;
    AudioDevice* device = Device();
    return device && device->Generation() == m_sourceDevice ? device : nullptr;
}

void AudioSource::Stop() {
    m_waiting = false;
    m_delay = 0;
    if (IsLive()) Halt();
}

bool AudioSource::IsPlaying() const {
    if (m_waiting) return true;
    if (!IsLive()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // To OpenAL a one-shot stream in a ring is still playing after its last sample, until the next
    // refill stops it, so the stream is asked as well.
    return state == AL_PLAYING && !(m_stream && m_stream->Ended(m_source));
}

float AudioSource::Time() const {
    if (m_waiting || !IsPlaying()) return 0;
    if (m_stream) return m_stream->Seconds(m_source);
    ALfloat seconds = 0;
    alGetSourcef(m_source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::AdvanceAudioClock(float seconds) {
    if (m_waiting) {
        // With a delay of 0.05 s and frames of 0.02 s, 0.03 and 0.01 are left after two frames,
        // and the third starts the sound.
        m_delay -= seconds;
        if (m_delay <= 0) {
            m_waiting = false;
            m_delay = 0;
            StartNow();
        }
    }
    if (m_stream && IsLive()) m_stream->Refill(m_source, m_loop);
    if (m_spatialBlend > 0) ApplyPlacement();
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace sl
