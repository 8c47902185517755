#pragma once
// The audio output: a real device when one opens, otherwise a loopback device that renders
// exactly the samples of each frame, so the game behaves the same and runs silent. Tests use
// the loopback and can read back what was rendered. The audio module serves its engine's scene
// with its device; a source reaches the device through its own scene.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class Scene;
struct BufferMapping;

struct AudioDeviceOptions {
    /// Never try a real device.
    bool loopback = false;
    /// The real device to open; empty for the default one.
    std::string deviceName;
    /// Frames per second of the loopback output.
    int loopbackRate = 48000;
};

class AudioDevice {
public:
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// A real device unless asked for loopback or none opens (then the reason goes to
    /// `note`); a loopback device in every other case. Absent only when OpenAL itself fails,
    /// with the reason in `error`.
    static std::unique_ptr<AudioDevice> Open(const AudioDeviceOptions& options, std::string* note,
                                             std::string* error);
    static std::unique_ptr<AudioDevice> OpenLoopback(int rate = 48000,
                                                     std::string* error = nullptr);

    bool IsLoopback() const { return m_loopback; }
    int SampleRate() const { return m_rate; }
    const std::string& Name() const { return m_name; }
    /// Changes with every device opened, so device objects can tell whose they are.
    uint64_t Generation() const { return m_generation; }

    /// Loopback: renders `seconds` of output (whole frames, the remainder carried over).
    /// A real device plays by itself; nothing happens.
    void Render(double seconds);
    /// Renders exactly `frames` stereo frames (loopback only).
    void RenderFrames(int frames);
    /// How long the last render took OpenAL Soft to mix, in microseconds (0 before any), so a
    /// headless frame's figure can be given with and without the mixing.
    double LastRenderMicros() const { return m_lastRenderMicros; }

    /// Keeps every rendered stereo frame (interleaved left, right) until taken.
    void SetCapture(bool on) { m_capture = on; }
    std::vector<float> TakeCaptured() { return std::move(m_captured); }
    /// On: sources started play at gain 0 until started again, so their timing is kept.
    void SetSilentStarts(bool on) { m_silentStarts = on; }
    bool SilentStarts() const { return m_silentStarts; }
    const std::vector<float>& LastRender() const { return m_lastRender; }

    /// How streams map buffers on this device, or null where it cannot (they queue instead).
    const BufferMapping* Mapping() const { return m_mapBuffers ? m_mapping : nullptr; }
    /// Off: streams started later queue their blocks even where the device could map a buffer
    /// (as they must on the browser's OpenAL), so that path can be played natively too.
    void SetBufferMapping(bool on) { m_mapBuffers = on; }

    /// The device that serves `scene`, its context made OpenAL's current one (OpenAL's calls
    /// go to one context at a time), or nullptr.
    static AudioDevice* Use(const Scene& scene);
    /// Makes this device's context OpenAL's current one.
    void MakeCurrent() const;

    /// Buffers made on this device, deleted before it closes.
    void TrackBuffer(unsigned buffer) { m_buffers.push_back(buffer); }
    void ForgetBuffers(const unsigned* buffers, int count);

    /// A stopped device source bound to `buffer` (0: to none). OpenAL allocates at every
    /// binding, so the sources given back stay bound: one bound to `buffer` is taken first; else
    /// a new one is made, or past OpenAL's limit one bound to other samples is bound again.
    /// 0 when there is none. Every source is deleted before the device closes.
    unsigned TakeSource(unsigned buffer);
    /// Takes back the stopped `source`, bound to `buffer`, for a later TakeSource.
    void GiveSource(unsigned source, unsigned buffer);

private:
    AudioDevice() = default;
    bool MakeContext(std::string* error);

    void* m_device = nullptr;
    void* m_context = nullptr;
    bool m_loopback = false;
    int m_rate = 0;
    std::string m_name;
    uint64_t m_generation = 0;
    double m_carry = 0;
    double m_lastRenderMicros = 0;
    bool m_capture = false;
    bool m_silentStarts = false;
    const BufferMapping* m_mapping = nullptr;
    bool m_mapBuffers = true;
    std::vector<float> m_captured, m_lastRender;
    std::vector<unsigned> m_buffers, m_sources;
    struct IdleSource {
        unsigned source, buffer;
    };
    std::vector<IdleSource> m_idleSources;
};

} // namespace sl
