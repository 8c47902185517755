#pragma once
// A level tile's settings for the level editor.

#include "platform/scene/GameObject.h"

namespace sl {

/// Settings of a level tile, used only while a level is built.
class Tile : public Behaviour {
    SL_COMPONENT(Tile, Behaviour)
public:
    static void Describe(TypeBuilder<Tile>& b);

    bool m_tilePaintingEnabled = false;
    float size = 0;
};

} // namespace sl
