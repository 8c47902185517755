#pragma once
// Where sprites come from: the assets folder, the default pixels per unit (the project's), and
// the cache that makes every sprite load once.

#include "platform/base/JobPool.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class SpriteLibrary {
public:
    /// The folder that sprite references are relative to (the project's assets/).
    static void SetRoot(std::string assetsDir);
    static const std::string& Root();
    static void SetDefaultPixelsPerUnit(float ppu);
    /// The sprite for a reference; see Sprite::Load.
    static Sprite Get(const std::string& reference);
    /// A one-pixel sprite of one colour (0xAARRGGBB), made in code; scaled, it fills a box.
    static Sprite Solid(uint32_t argb);
    /// The sheets of `references` (sprite references or asset paths of sheets) not decoded
    /// yet, to decode ahead of their first frame's Get (JobPool.h). Only sheets that
    /// decode are kept; the first Get of any other decodes it again and logs its fault, as
    /// without the batch.
    static std::unique_ptr<DecodeBatch> DecodeAhead(const std::vector<std::string>& references);
    /// Forgets every cached sprite (sprites still held stay valid).
    static void Clear();
};

} // namespace sl
