#pragma once
// Outlines of the solid cells of a tile grid: one closed loop per boundary, counter-clockwise
// around solid ground and clockwise around holes (solid always on the left), with straight
// runs merged. Cells that meet only at a corner get separate loops. Bodies slide along such
// loops without catching on the seams between tiles.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sl::physics {

struct GridPoint {
    int x = 0, y = 0;
    bool operator==(const GridPoint&) const = default;
};

class TileGrid {
public:
    TileGrid() = default;
    TileGrid(int columns, int rows)
        : m_columns(columns), m_rows(rows), m_solid(Size(columns, rows), 0) {}

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    /// Cell (x, y), y counted upwards from the bottom row; outside the grid is empty.
    bool IsSolid(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_columns && y < m_rows &&
               m_solid[static_cast<size_t>(y * m_columns + x)] != 0;
    }
    void SetSolid(int x, int y, bool solid);
    int SolidCount() const;

private:
    static size_t Size(int c, int r) {
        return c > 0 && r > 0 ? static_cast<size_t>(c) * static_cast<size_t>(r) : 0;
    }
    int m_columns = 0, m_rows = 0;
    std::vector<uint8_t> m_solid;
};

/// Loops in cell-corner coordinates (corner (x, y) is the lower-left corner of cell (x, y)).
std::vector<std::vector<GridPoint>> TraceOutlines(const TileGrid& grid);

} // namespace sl::physics
