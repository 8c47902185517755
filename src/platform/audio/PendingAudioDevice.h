#pragma once
// An audio device being opened on a thread of its own. Opening one can take a while (asking
// the sound server, setting up the mixer) and needs nothing from the window, so a run starts it
// first and takes the device once the window is up. Until then nothing else may open or use an
// audio device.

#include "platform/audio/AudioDevice.h"

#include <future>
#include <memory>
#include <string>

namespace sl {

struct OpenedAudio {
    std::unique_ptr<AudioDevice> device; // absent only when OpenAL itself fails
    std::string note;                    // why the real device did not open, or empty
    std::string error;                   // why no device opened at all, or empty
};

class PendingAudioDevice {
public:
    explicit PendingAudioDevice(AudioDeviceOptions options);
    PendingAudioDevice(const PendingAudioDevice&) = delete;
    PendingAudioDevice& operator=(const PendingAudioDevice&) = delete;

    /// Waits for the opening to end; once only.
    OpenedAudio Take();

private:
    std::future<OpenedAudio> m_opened; // waits in its destructor if never taken
};

} // namespace sl
