/*
 * Overwrites the environment variables that steer OpenAL, then opens a loopback device, in that
 * order so the device is opened under the pinned values.
 */
#include "support/PinnedAudio.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace sl::test {

void PinOpenAlSettings() {
    const char* dir = SL_FIXTURES_DIR "/audio";
    setenv("ALSOFT_CONF", SL_FIXTURES_DIR "/audio/alsoft.conf", 1);
    setenv("XDG_CONFIG_HOME", dir, 1);
    setenv("XDG_CONFIG_DIRS", dir, 1);
    // HOME changes for the whole process, not just for audio.
    setenv("HOME", dir, 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
}

std::unique_ptr<AudioDevice> PinnedLoopback() {
    PinOpenAlSettings();
    std::string error;
    auto device = AudioDevice::OpenLoopback(48000, &error);
    if (!device) throw std::runtime_error(error);
    return device;
}

} // namespace sl::test
