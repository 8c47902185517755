#pragma once
// The sound libraries' own lines: with no sound card, ALSA and OpenAL Soft write a dozen lines
// to stderr while the device fails to open. They go to the game's log instead, written in
// debug builds only; the game's one warning about the device stays.

namespace sl {

/// Routes ALSA's messages to the log and quiets OpenAL Soft's (unless the user set its log
/// level). Call before the first device opens; later calls do nothing.
void QuietSoundLibraries();

} // namespace sl
