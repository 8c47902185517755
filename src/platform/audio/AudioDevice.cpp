/*
 * Opens an OpenAL device and context, real or loopback, and lends out the sources that play on it.
 * Unless loopback is asked for, Open tries the real device first and falls back to loopback, whose
 * output is rendered into memory on request, so a machine without sound can still run. The device
 * owns the sources it generated and the buffers on its list, and frees them with its context
 * current. OpenAL calls act on the current context, so with several devices Use or MakeCurrent
 * must come before them.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AlExtensions.h"
#include "platform/audio/BufferMapping.h"
#include "platform/audio/SoundChatter.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace sl {
namespace {

// Each device opened gets a number of its own, so objects made on an earlier one tell.
// Unique across the process (every engine's devices), so it is one counter for all, safe
// from any thread.
std::atomic<uint64_t> g_generation{0};

// The loopback extension's functions, looked up at run time: the browser's OpenAL has none.
struct LoopbackFunctions {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT supported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

const LoopbackFunctions& Loopback() {
    static const LoopbackFunctions functions = [] {
        LoopbackFunctions f;
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return f;
        f.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        f.supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        f.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        // Callers test open alone, so it stands for all three functions.
        if (!f.supported || !f.render) f.open = nullptr;
        return f;
    }();
    return functions;
}

ALCdevice* AsDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}

std::string AlcError(ALCdevice* device) {
    const ALCenum code = alcGetError(device);
    const ALCchar* text = alcGetString(device, code);
    return text ? text : "unknown OpenAL error";
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options, std::string* note,
                                               std::string* error) {
    if (!options.loopback) {
        QuietSoundLibraries();
        const char* name = options.deviceName.empty() ? nullptr : options.deviceName.c_str();
        const std::string shown = options.deviceName.empty() ? "default" : options.deviceName;
        std::string reason = "it did not open";
        if (ALCdevice* device = alcOpenDevice(name)) {
            std::unique_ptr<AudioDevice> out(new AudioDevice());
            out->m_device = device;
            const ALCchar* opened = alcGetString(device, ALC_DEVICE_SPECIFIER);
            out->m_name = opened ? opened : shown;
            // When the context fails, out goes out of scope here and closes the device before the
            // loopback one is tried.
            if (out->MakeContext(&reason)) return out;
        }
        if (note)
            *note = "cannot open audio device '" + shown + "' (" + reason + "); running silent";
    }
    return OpenLoopback(options.loopbackRate, error);
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int rate, std::string* error) {
    ALCdevice* device = Loopback().open ? Loopback().open(nullptr) : nullptr;
    if (!device) {
        if (error) *error = "cannot open the loopback audio device";
        return nullptr;
    }
    std::unique_ptr<AudioDevice> out(new AudioDevice());
    out->m_device = device;
    out->m_loopback = true;
    out->m_rate = rate;
    out->m_name = "loopback";
    if (!Loopback().supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        if (error) *error = "the loopback audio device cannot render float stereo";
        return nullptr;
    }
    if (!out->MakeContext(error)) return nullptr;
    return out;
}

bool AudioDevice::MakeContext(std::string* error) {
    ALCdevice* device = AsDevice(m_device);
    // Key and value pairs, ended by a single 0. Only loopback names a format and rate; a real
    // device picks its own rate, read back below.
    std::vector<ALCint> attributes;
    if (m_loopback)
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,           ALC_FREQUENCY,   m_rate};
    attributes.push_back(ALC_HRTF_SOFT);
    attributes.push_back(ALC_FALSE);
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        // The error is read before the context is destroyed, as that call could leave another.
        if (error) *error = "cannot start audio on '" + m_name + "': " + AlcError(device);
        if (context) alcDestroyContext(context);
        return false;
    }
    m_context = context;
    if (!m_loopback) {
        ALCint frequency = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
        m_rate = frequency;
    }
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    m_mapping = BufferMapping::OfCurrentContext();
    // The first device gets 1, so a clip whose stored generation is still 0 matches no device.
    m_generation = ++g_generation;
    return true;
}

// Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source.
// The context is released before it is destroyed. After a failed MakeContext there is no context,
// and just the device is closed.
AudioDevice::~AudioDevice() {
    if (m_context) {
        alcMakeContextCurrent(static_cast<ALCcontext*>(m_context));
        for (const unsigned s : m_sources)
            alSourceStop(s);
        if (!m_sources.empty())
            alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
        if (!m_buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(m_context));
    }
    if (m_device) alcCloseDevice(AsDevice(m_device));
}

AudioDevice* AudioDevice::Use(const Scene& scene) {
    AudioDevice* device = scene.GetServices().Get<AudioDevice>();
    if (device) device->MakeCurrent();
    return device;
}

void AudioDevice::MakeCurrent() const {
    auto* context = static_cast<ALCcontext*>(m_context);
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

// Tries three ways in turn: an idle source that already has this buffer bound, a new source, then
// the idle source that has waited longest, rebound to this buffer. Returns 0 when OpenAL gives no
// more sources and none is idle.
unsigned AudioDevice::TakeSource(unsigned buffer) {
    const auto bound = std::find_if(m_idleSources.begin(), m_idleSources.end(),
                                    [&](const IdleSource& s) { return s.buffer == buffer; });
    ALuint source = 0;
    if (bound != m_idleSources.end()) {
        source = bound->source;
        m_idleSources.erase(bound);
        return source;
    }
    alGetError();
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) {
        m_sources.push_back(source);
    } else if (!m_idleSources.empty()) {
        source = m_idleSources.front().source; // the longest idle
        m_idleSources.erase(m_idleSources.begin());
    } else {
        return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    return source;
}

// Goes to the back of the list, which keeps the longest idle at the front. The buffer given must
// be the one still bound, as TakeSource relies on it to skip the binding.
void AudioDevice::GiveSource(unsigned source, unsigned buffer) {
    if (source) m_idleSources.push_back({source, buffer});
}

// Only drops the ids from the list the destructor deletes; the buffers themselves are left alone.
void AudioDevice::ForgetBuffers(const unsigned* buffers, int count) {
    std::erase_if(m_buffers, [&](unsigned b) {
        return std::find(buffers, buffers + count, b) != buffers + count;
    });
}

// Carries the fraction of a frame over to the next call, so that rounding down loses no time. At
// 44100 frames a second, two calls of 0.125 seconds ask for 5512.5 frames each and render 5512,
// then 5513.
void AudioDevice::Render(double seconds) {
    if (!m_loopback || seconds <= 0) return;
    const double exact = seconds * m_rate + m_carry;
    const double whole = std::floor(exact);
    m_carry = exact - whole;
    RenderFrames(static_cast<int>(whole));
}

void AudioDevice::RenderFrames(int frames) {
    if (!m_loopback || frames <= 0) return;
    // Two floats a frame, left and right, as the context was made for float stereo.
    m_lastRender.resize(static_cast<size_t>(frames) * 2);
    const auto start = std::chrono::steady_clock::now();
    Loopback().render(AsDevice(m_device), m_lastRender.data(), frames);
    m_lastRenderMicros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (m_capture) m_captured.insert(m_captured.end(), m_lastRender.begin(), m_lastRender.end());
}

} // namespace sl
