#pragma once
// Where sprites come from: the assets folder, the default pixels per unit (the project's), and
// the cache that makes every sprite load once.

#include "platform/render/Sprite.h"

#include <cstdint>
#include <string>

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
    /// Forgets every cached sprite (sprites still held stay valid).
    static void Clear();
};

} // namespace sl
