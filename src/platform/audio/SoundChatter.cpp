/*
 * Sets up the sound libraries' logging on the first call: an environment variable for OpenAL Soft
 * and, where ALSA is built in, a handler that formats each message into one log line.
 */
#include "platform/audio/SoundChatter.h"

#include "platform/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#ifdef SL_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace sl {
namespace {

#ifdef SL_HAVE_ALSA
extern "C" void AlsaToLog(const char* file, int line, const char* function, int err,
                          const char* format, ...) {
    if (!Log::IsDebugBuild()) return;
    // A longer message is cut to 511 characters.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::Info(std::string("ALSA: ") + file + ":" + std::to_string(line) + " " + function + ": " +
              text + (err ? std::string(" (") + snd_strerror(err) + ")" : std::string()));
}
#endif

} // namespace

void QuietSoundLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    // OpenAL Soft reads this once, when it starts; 0 writes nothing of its own.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef SL_HAVE_ALSA
    // The handler is global to ALSA, so one call covers every device opened later.
    snd_lib_error_set_handler(&AlsaToLog);
#endif
}

} // namespace sl
