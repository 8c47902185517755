#pragma once
// Private to the audio folder: the functions that map a device buffer's samples into memory the
// game writes while a source plays them (AL_SOFT_map_buffer, or OpenAL Soft 1.19's experimental
// AL_SOFTX_map_buffer). A stream plays through one such buffer as a ring, which queues nothing;
// the browser's OpenAL has none.

#include "platform/audio/AlExtensions.h"

namespace sl {

struct BufferMapping {
    LPALBUFFERSTORAGESOFT storage = nullptr;
    LPALMAPBUFFERSOFT map = nullptr;
    LPALUNMAPBUFFERSOFT unmap = nullptr;
    LPALFLUSHMAPPEDBUFFERSOFT flush = nullptr; // optional

    /// The current context's functions, or null when it has none.
    static const BufferMapping* OfCurrentContext();
};

} // namespace sl
