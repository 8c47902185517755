/*
 * In an Emscripten build, flushes the mounted file systems from memory to persistent storage
 * without waiting; errors reach only the console.
 */
#include "platform/save/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sl {

void PersistBrowserStorage() {
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.error('stretchling: the save is not kept in the browser: ' + err);
        });
    });
    // clang-format on
#endif
}

} // namespace sl
