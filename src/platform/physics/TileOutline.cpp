/*
 * Turns a grid into closed loops in three steps: collect directed unit edges between solid and
 * empty cells, chain them corner to corner, then drop the corners on straight runs. The used flag
 * on each edge is what keeps loops apart and ends them.
 */
#include "platform/physics/TileOutline.h"

#include <algorithm>
#include <map>

namespace sl::physics {
namespace {

struct Edge {
    GridPoint from, to;
    bool used = false;
};

GridPoint Dir(const Edge& e) {
    return {e.to.x - e.from.x, e.to.y - e.from.y};
}

// Unit boundary edges of every solid cell that borders an empty one, directed with the solid
// cell on the left.
std::vector<Edge> BoundaryEdges(const TileGrid& g) {
    std::vector<Edge> edges;
    for (int y = 0; y < g.Rows(); ++y)
        for (int x = 0; x < g.Columns(); ++x) {
            if (!g.IsSolid(x, y)) continue;
            // The four sides run right, up, left and down, so a lone cell is circled
            // counter-clockwise. A side shared by two solid cells yields no edge.
            if (!g.IsSolid(x, y - 1)) edges.push_back({{x, y}, {x + 1, y}});
            if (!g.IsSolid(x + 1, y)) edges.push_back({{x + 1, y}, {x + 1, y + 1}});
            if (!g.IsSolid(x, y + 1)) edges.push_back({{x + 1, y + 1}, {x, y + 1}});
            if (!g.IsSolid(x - 1, y)) edges.push_back({{x, y + 1}, {x, y}});
        }
    return edges;
}

int64_t Key(GridPoint p) {
    // The cast to unsigned keeps a negative y from spreading its sign bits over x.
    return (int64_t{p.x} << 32) ^ static_cast<uint32_t>(p.y);
}

// Where two edges leave one corner (cells touching diagonally), turning left keeps each
// 4-connected region on a loop of its own.
size_t PickNext(const std::vector<Edge>& edges, const std::vector<size_t>& out, GridPoint dir) {
    size_t best = out.front();
    for (size_t i : out) {
        if (edges[i].used) continue;
        const GridPoint d = Dir(edges[i]);
        // A positive cross product is a left turn: heading (1, 0), an edge (0, 1) gives 1.
        const bool left = dir.x * d.y - dir.y * d.x > 0;
        if (edges[best].used || left) best = i;
    }
    // When every edge here is used, a used one is returned, which ends the caller's loop.
    return best;
}

void MergeStraightRuns(std::vector<GridPoint>& loop) {
    std::vector<GridPoint> merged;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        // Indices wrap, so the starting corner is tested as well. Two cells side by side give six
        // corners, of which the two in the middle of the long sides go.
        const GridPoint prev = loop[(i + n - 1) % n], cur = loop[i], next = loop[(i + 1) % n];
        const int cross = (cur.x - prev.x) * (next.y - cur.y) - (cur.y - prev.y) * (next.x - cur.x);
        if (cross != 0) merged.push_back(cur);
    }
    loop = std::move(merged);
}

} // namespace

void TileGrid::SetSolid(int x, int y, bool solid) {
    // Cells outside the grid are ignored; the grid does not grow.
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) return;
    m_solid[static_cast<size_t>(y * m_columns + x)] = solid ? 1 : 0;
}

int TileGrid::SolidCount() const {
    return static_cast<int>(std::count(m_solid.begin(), m_solid.end(), uint8_t{1}));
}

std::vector<std::vector<GridPoint>> TraceOutlines(const TileGrid& grid) {
    std::vector<Edge> edges = BoundaryEdges(grid);
    std::map<int64_t, std::vector<size_t>> leaving;
    for (size_t i = 0; i < edges.size(); ++i)
        leaving[Key(edges[i].from)].push_back(i);

    std::vector<std::vector<GridPoint>> loops;
    for (size_t start = 0; start < edges.size(); ++start) {
        if (edges[start].used) continue;
        std::vector<GridPoint> loop;
        size_t e = start;
        while (!edges[e].used) {
            edges[e].used = true;
            loop.push_back(edges[e].from);
            // As many edges leave a corner as arrive at it, so the list passed here is not empty.
            e = PickNext(edges, leaving[Key(edges[e].to)], Dir(edges[e]));
        }
        MergeStraightRuns(loop);
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

} // namespace sl::physics
