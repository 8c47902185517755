#pragma once
// Where sprites come from: the assets folder, the default pixels per unit (the project's), and
// the cache that makes every sprite load once.

#include "platform/render/Sprite.h"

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
    /// Forgets every cached sprite (sprites still held stay valid).
    static void Clear();
};

} // namespace sl
