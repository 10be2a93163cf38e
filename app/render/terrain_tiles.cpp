// Height-field tiles with coarser levels for the distance. A coarse level keeps the tile's
// outline at the grid's full resolution: the cells along the outline are fans from their
// centre to every outline vertex, the cells inside plain two-triangle squares, so a coarse
// tile's edge is the same chain of vertices as its full neighbour's and no crack opens.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "app/render/terrain.h"

namespace sky::gfx {
namespace {

struct GridPoint {
    int i, j;  // row (along z) and column (along x) inside the tile
};

class TileBuilder {
public:
    TileBuilder(const MeshData& grid, int columns, int i0, int j0, int rows, int cols)
        : grid_(grid), columns_(columns), i0_(i0), j0_(j0), rows_(rows), cols_(cols),
          local_(static_cast<std::size_t>(rows + 1) * (cols + 1), 0) {}

    /// The full grid's two triangles per cell, in the grid's own order and winding.
    void fineCell(int i, int j) {
        const GridPoint a{i, j}, b{i + 1, j}, c{i + 1, j + 1}, d{i, j + 1};
        triangle(a, b, d);
        triangle(d, b, c);
    }
    /// A coarse cell from row r0 to r1 and column c0 to c1.
    void coarseCell(int r0, int r1, int c0, int c1) {
        const bool outline = r0 == 0 || c0 == 0 || r1 == rows_ || c1 == cols_;
        if (!outline) {
            const GridPoint a{r0, c0}, b{r1, c0}, c{r1, c1}, d{r0, c1};
            triangle(a, b, d);
            triangle(d, b, c);
            return;
        }
        if ((r1 - r0) % 2 != 0 || (c1 - c0) % 2 != 0) {  // no grid vertex at its centre
            for (int i = r0; i < r1; ++i) {
                for (int j = c0; j < c1; ++j) fineCell(i, j);
            }
            return;
        }
        // Round the cell's edge; a side on the tile's outline passes every grid vertex on it.
        std::vector<GridPoint> ring;
        auto side = [&](GridPoint from, GridPoint to, bool full) {
            const int n = std::max(std::abs(to.i - from.i), std::abs(to.j - from.j));
            const int step = full ? 1 : n;
            for (int k = 0; k < n; k += step) {
                ring.push_back({from.i + (to.i - from.i) * k / n, from.j + (to.j - from.j) * k / n});
            }
        };
        side({r0, c0}, {r0, c1}, r0 == 0);
        side({r0, c1}, {r1, c1}, c1 == cols_);
        side({r1, c1}, {r1, c0}, r1 == rows_);
        side({r1, c0}, {r0, c0}, c0 == 0);
        const GridPoint centre{(r0 + r1) / 2, (c0 + c1) / 2};
        for (std::size_t k = 0; k < ring.size(); ++k) {
            triangle(centre, ring[k], ring[(k + 1) % ring.size()]);
        }
    }

    /// The mesh, and the largest height difference between it and the grid at any grid
    /// vertex of the tile.
    MeshData take(float* error) {
        mesh_.computeBounds();
        *error = error_;
        return std::move(mesh_);
    }

private:
    float height(GridPoint p) const { return grid_.vertices[source(p)].position.y; }
    std::uint32_t source(GridPoint p) const {
        return static_cast<std::uint32_t>((i0_ + p.i) * columns_ + j0_ + p.j);
    }
    std::uint32_t vertex(GridPoint p) {
        std::uint32_t& slot = local_[static_cast<std::size_t>(p.i) * (cols_ + 1) + p.j];
        if (slot == 0) {
            mesh_.vertices.push_back(grid_.vertices[source(p)]);
            slot = static_cast<std::uint32_t>(mesh_.vertices.size());
        }
        return slot - 1;
    }
    void triangle(GridPoint a, GridPoint b, GridPoint c) {
        // Front faces look up (+y): with x along columns and z along rows, that is a positive
        // cross product of the two edges in (row, column) terms.
        const int up = (b.i - a.i) * (c.j - a.j) - (b.j - a.j) * (c.i - a.i);
        assert(up != 0 && "degenerate terrain triangle");
        if (up < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {vertex(a), vertex(b), vertex(c)});
        measure(a, b, c);
    }
    // How far the triangle's plane passes from the grid's heights under it.
    void measure(GridPoint a, GridPoint b, GridPoint c) {
        const float ha = height(a), hb = height(b), hc = height(c);
        const float det = static_cast<float>((b.i - a.i) * (c.j - a.j) - (b.j - a.j) * (c.i - a.i));
        for (int i = std::min({a.i, b.i, c.i}); i <= std::max({a.i, b.i, c.i}); ++i) {
            for (int j = std::min({a.j, b.j, c.j}); j <= std::max({a.j, b.j, c.j}); ++j) {
                const float u = ((i - a.i) * (c.j - a.j) - (j - a.j) * (c.i - a.i)) / det;
                const float v = ((b.i - a.i) * (j - a.j) - (b.j - a.j) * (i - a.i)) / det;
                if (u < -1e-6f || v < -1e-6f || u + v > 1.0f + 1e-6f) continue;
                const float h = ha + u * (hb - ha) + v * (hc - ha);
                error_ = std::max(error_, std::abs(h - height({i, j})));
            }
        }
    }

    const MeshData& grid_;
    int columns_, i0_, j0_, rows_, cols_;
    std::vector<std::uint32_t> local_;  // tile grid point -> mesh vertex + 1
    MeshData mesh_;
    float error_ = 0.0f;
};

/// The lines of a coarse level: every `step`-th one from 0, and the last.
std::vector<int> coarseLines(int cells, int step) {
    std::vector<int> lines;
    for (int k = 0; k < cells; k += step) lines.push_back(k);
    lines.push_back(cells);
    return lines;
}

}  // namespace

std::vector<TerrainTile> makeTerrainTiles(const MeshData& grid, int cellsX, int cellsZ,
                                          int tileCells, std::span<const int> steps) {
    assert(cellsX >= 1 && cellsZ >= 1 && tileCells >= 1);
    assert(grid.vertices.size() == static_cast<std::size_t>(cellsX + 1) * (cellsZ + 1));
    std::vector<TerrainTile> tiles;
    for (int i0 = 0; i0 < cellsZ; i0 += tileCells) {
        for (int j0 = 0; j0 < cellsX; j0 += tileCells) {
            const int rows = std::min(tileCells, cellsZ - i0), cols = std::min(tileCells, cellsX - j0);
            TerrainTile tile;
            float error = 0.0f;
            TileBuilder full(grid, cellsX + 1, i0, j0, rows, cols);
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < cols; ++j) full.fineCell(i, j);
            }
            tile.levels.push_back(full.take(&error));
            tile.errors.push_back(0.0f);
            for (int step : steps) {
                assert(step >= 2 && "a coarser level skips rows");
                if (step > std::min(rows, cols)) break;
                TileBuilder coarse(grid, cellsX + 1, i0, j0, rows, cols);
                const std::vector<int> r = coarseLines(rows, step), c = coarseLines(cols, step);
                for (std::size_t a = 0; a + 1 < r.size(); ++a) {
                    for (std::size_t b = 0; b + 1 < c.size(); ++b) {
                        coarse.coarseCell(r[a], r[a + 1], c[b], c[b + 1]);
                    }
                }
                tile.levels.push_back(coarse.take(&error));
                tile.errors.push_back(std::max(error, tile.errors.back()));
            }
            tiles.push_back(std::move(tile));
        }
    }
    return tiles;
}

}  // namespace sky::gfx
