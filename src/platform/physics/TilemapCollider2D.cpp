/*
 * Holds a tile map as text rows, top row first, where a space or a dot is empty and any other
 * character is solid. Grid turns the rows into a TileGrid on demand and keeps it until
 * ShapeVersion differs from the version it was built at. Edits therefore change m_rows and call
 * Touch, not the grid.
 */
#include "platform/physics/TilemapCollider2D.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {
bool SolidChar(char c) {
    return c != ' ' && c != '.';
}
} // namespace

void TilemapCollider2D::Describe(TypeBuilder<TilemapCollider2D>& b) {
    using namespace physics;
    b.Field("cellSize", &TilemapCollider2D::m_cellSize, {kMinCellSide, kMaxCellSide})
        .Field("rows", &TilemapCollider2D::m_rows)
        .Check([](const TilemapCollider2D& map, LoadContext& ctx) {
            size_t widest = 0;
            for (const std::string& row : map.m_rows)
                widest = std::max(widest, row.size());
            // The widest row counts for all, as the grid is a rectangle: ten rows, one of them 500
            // long, make 5000 cells. Doubles keep the product from overflowing.
            if (static_cast<double>(widest) * static_cast<double>(map.m_rows.size()) >
                kMaxTileCells) {
                FieldScope field(ctx, "rows");
                ctx.Fail(std::to_string(map.m_rows.size()) + " rows of up to " +
                         std::to_string(widest) + " cells; a grid may have at most " +
                         ShortNumber(kMaxTileCells) + " cells");
            }
            const Vec3 scale = map.transform().LossyScale();
            FieldScope field(ctx, "cellSize");
            // Limits apply to the scaled size, and a mirrored object has a negative scale: 0.5
            // under -2 counts as 1.
            CheckShapeSide(std::fabs(map.m_cellSize.x * scale.x), kMinCellSide, kMaxCellSide, ctx);
            CheckShapeSide(std::fabs(map.m_cellSize.y * scale.y), kMinCellSide, kMaxCellSide, ctx);
        });
}

void TilemapCollider2D::SetRows(std::vector<std::string> rows) {
    m_rows = std::move(rows);
    Touch();
}

void TilemapCollider2D::SetSolid(int x, int y, bool solid) {
    const physics::TileGrid& grid = Grid();
    // An unchanged cell returns before Touch, which spares a rebuild.
    if (x < 0 || y < 0 || x >= grid.Columns() || y >= grid.Rows() || grid.IsSolid(x, y) == solid)
        return;
    // y counts from the bottom but rows from the top: with 5 rows, y = 0 is m_rows[4].
    std::string& row = m_rows[static_cast<size_t>(grid.Rows() - 1 - y)];
    // Short rows are padded with empty cells up to x, which stays within the widest row.
    if (static_cast<int>(row.size()) <= x) row.resize(static_cast<size_t>(x) + 1, ' ');
    row[static_cast<size_t>(x)] = solid ? '#' : ' ';
    Touch();
}

const physics::TileGrid& TilemapCollider2D::Grid() const {
    if (m_gridVersion == ShapeVersion()) return m_grid;
    int columns = 0;
    for (const std::string& row : m_rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    const int rows = static_cast<int>(m_rows.size());
    m_grid = physics::TileGrid(columns, rows);
    for (int r = 0; r < rows; ++r) {
        const std::string& row = m_rows[static_cast<size_t>(r)];
        for (size_t x = 0; x < row.size(); ++x)
            if (SolidChar(row[x])) m_grid.SetSolid(static_cast<int>(x), rows - 1 - r, true);
    }
    m_gridVersion = ShapeVersion();
    return m_grid;
}

physics::GridPoint TilemapCollider2D::CellAt(Vec2 local) const {
    const Vec2 p = local - Offset();
    // Floor, not truncation: -0.5 with cells 2 wide gives cell -1, where a plain cast would give
    // 0. The result may lie outside the grid.
    return {static_cast<int>(std::floor(p.x / m_cellSize.x)),
            static_cast<int>(std::floor(p.y / m_cellSize.y))};
}

} // namespace sl
