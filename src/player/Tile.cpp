/*
 * Binds the tile's two settings to their names in level data.
 */
#include "player/Tile.h"

namespace sl {

void Tile::Describe(TypeBuilder<Tile>& b) {
    b.Field("m_tilePaintingEnabled", &Tile::m_tilePaintingEnabled).Field("size", &Tile::size);
}

} // namespace sl
