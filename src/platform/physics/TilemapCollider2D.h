#pragma once
// The level's tile ground: a grid of solid cells whose outlines become smooth ground, so a
// body walks across many tiles without catching on their seams. The grid's lower-left corner
// is at the base's `offset` in the object's space; cell (x, y) counts from the bottom row.
// In level data `rows` lists the rows from the top; any character but ' ' and '.' is solid.

#include "platform/physics/Collider2D.h"
#include "platform/physics/TileOutline.h"

#include <string>
#include <vector>

namespace sl {

class TilemapCollider2D : public Collider2D {
    SL_COMPONENT(TilemapCollider2D, Collider2D)
public:
    static void Describe(TypeBuilder<TilemapCollider2D>& b);

    Vec2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vec2 size) { Change(m_cellSize, size); }
    /// Rows of characters, the top row first.
    void SetRows(std::vector<std::string> rows);
    void SetSolid(int x, int y, bool solid);
    const physics::TileGrid& Grid() const;
    /// The cell of a point in the object's space (may lie outside the grid).
    physics::GridPoint CellAt(Vec2 local) const;

private:
    Vec2 m_cellSize{32, 32};
    std::vector<std::string> m_rows;
    mutable physics::TileGrid m_grid;
    mutable uint32_t m_gridVersion = ~0u;
};

} // namespace sl
