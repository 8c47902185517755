#pragma once
// OpenAL pinned to the committed settings, so that no user file changes what tests hear.

#include "platform/audio/AudioDevice.h"

#include <memory>

namespace sl::test {

/// Points OpenAL at the committed configuration (inherited by child processes too).
void PinOpenAlSettings();
/// A 48 kHz loopback device under the pinned settings; throws when none opens.
std::unique_ptr<AudioDevice> PinnedLoopback();

} // namespace sl::test
