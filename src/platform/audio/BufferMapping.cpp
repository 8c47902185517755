#include "platform/audio/BufferMapping.h"

namespace sl {

const BufferMapping* BufferMapping::OfCurrentContext() {
    if (!alIsExtensionPresent("AL_SOFT_map_buffer") && !alIsExtensionPresent("AL_SOFTX_map_buffer"))
        return nullptr;
    // One library per process: its functions are the same for every context that offers them.
    static const BufferMapping functions = [] {
        BufferMapping f;
        f.storage =
            reinterpret_cast<LPALBUFFERSTORAGESOFT>(alGetProcAddress("alBufferStorageSOFT"));
        f.map = reinterpret_cast<LPALMAPBUFFERSOFT>(alGetProcAddress("alMapBufferSOFT"));
        f.unmap = reinterpret_cast<LPALUNMAPBUFFERSOFT>(alGetProcAddress("alUnmapBufferSOFT"));
        f.flush = reinterpret_cast<LPALFLUSHMAPPEDBUFFERSOFT>(
            alGetProcAddress("alFlushMappedBufferSOFT"));
        return f;
    }();
    return functions.storage && functions.map && functions.unmap ? &functions : nullptr;
}

} // namespace sl
