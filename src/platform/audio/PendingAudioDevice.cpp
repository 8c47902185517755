/*
 * Runs AudioDevice::Open on its own thread and hands the device, note and error back through a
 * future, which Take empties.
 */
#include "platform/audio/PendingAudioDevice.h"

namespace sl {

PendingAudioDevice::PendingAudioDevice(AudioDeviceOptions options)
    : m_opened(std::async(std::launch::async, [options = std::move(options)] {
          OpenedAudio out;
          out.device = AudioDevice::Open(options, &out.note, &out.error);
          return out;
      })) {}

OpenedAudio PendingAudioDevice::Take() {
    return m_opened.get();
}

} // namespace sl
