// Height-field terrain and the water surface grid that knows how deep the ground lies.
#include <algorithm>
#include <cassert>

#include "app/render/primitives.h"
#include "app/render/terrain.h"

namespace sky::gfx {
namespace {

using ColourFn = std::function<glm::vec4(float, float, float, float)>;

/// Builds a grid whose heights come from `heightAt(column, row)`.
template <typename HeightAt>
MeshData buildHeightGrid(int cellsX, int cellsZ, float sizeX, float sizeZ, HeightAt heightAt,
                         const ColourFn& colour) {
    MeshData m;
    // At least one cell a side keeps the spacing and the slope divisions below from dividing by
    // zero.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    const float dx = sizeX / cellsX, dz = sizeZ / cellsZ;
    m.vertices.reserve(static_cast<std::size_t>(cellsX + 1) * (cellsZ + 1));
    for (int i = 0; i <= cellsZ; ++i) {
        for (int j = 0; j <= cellsX; ++j) {
            const float x = -0.5f * sizeX + j * dx;
            const float z = -0.5f * sizeZ + i * dz;
            const float h = heightAt(j, i);
            // Central differences, one-sided at the edges.
            const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, cellsX);
            const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, cellsZ);
            // The divisor follows the span really sampled: two cells inside the grid, one at an
            // edge.
            const float gx = (heightAt(j1, i) - heightAt(j0, i)) / ((j1 - j0) * dx);
            const float gz = (heightAt(j, i1) - heightAt(j, i0)) / ((i1 - i0) * dz);
            Vertex v;
            v.position = {x, h, z};
            v.normal = glm::normalize(glm::vec3(-gx, 1.0f, -gz));
            // The slope handed over is 0 on flat ground and nears 1 on a cliff; 45 degrees gives
            // about 0.29.
            if (colour) v.colour = colour(x, z, h, 1.0f - v.normal.y);
            m.vertices.push_back(v);
        }
    }
    const int cols = cellsX + 1;
    m.indices.reserve(static_cast<std::size_t>(cellsX) * cellsZ * 6);
    for (int i = 0; i < cellsZ; ++i) {
        for (int j = 0; j < cellsX; ++j) {
            const auto a = static_cast<std::uint32_t>(i * cols + j);
            const std::uint32_t b = a + cols, c = b + 1, d = a + 1;
            // Both triangles wind counter-clockwise seen from above, so their faces point up. With
            // 2 cells across, the first cell gives 0, 3, 1 and 1, 3, 4.
            m.indices.insert(m.indices.end(), {a, b, d, d, b, c});
        }
    }
    m.computeBounds();
    return m;
}

}  // namespace

MeshData makeTerrain(const TerrainDesc& desc) {
    assert(desc.height && "terrain needs a height function");
    // The cell counts are clamped as in buildHeightGrid(), so both work with the same spacing.
    const float dx = desc.sizeX / std::max(desc.cellsX, 1);
    const float dz = desc.sizeZ / std::max(desc.cellsZ, 1);
    auto heightAt = [&](int j, int i) {
        // Called five times per vertex, once for the height and four times for the slopes, so the
        // function should be cheap and give the same answer for the same point.
        return desc.height(-0.5f * desc.sizeX + j * dx, -0.5f * desc.sizeZ + i * dz);
    };
    return buildHeightGrid(desc.cellsX, desc.cellsZ, desc.sizeX, desc.sizeZ, heightAt,
                           desc.colour);
}

MeshData makeTerrainFromHeights(std::span<const float> heights, int cellsX, int cellsZ,
                                float sizeX, float sizeZ, const ColourFn& colour) {
    assert(cellsX >= 1 && cellsZ >= 1);
    assert(heights.size() == static_cast<std::size_t>(cellsX + 1) * (cellsZ + 1));
    // A row holds one more height than it has cells: with 2 cells across, column 2 of row 1 is
    // element 5.
    auto heightAt = [&](int j, int i) { return heights[i * (cellsX + 1) + j]; };
    return buildHeightGrid(cellsX, cellsZ, sizeX, sizeZ, heightAt, colour);
}

MeshData makeWaterSurface(float sizeX, float sizeZ, int cells, float waterLevel,
                          const std::function<float(float x, float z)>& groundHeight,
                          float fullDepth) {
    MeshData m = makePlane(cells);
    for (Vertex& v : m.vertices) {
        v.position.x *= sizeX;
        v.position.z *= sizeZ;
        v.position.y = waterLevel;
        // Without a ground function the water counts as fully deep everywhere.
        float depth = 1.0f;
        if (groundHeight) {
            const float d = waterLevel - groundHeight(v.position.x, v.position.z);
            // With a full depth of 3, ground 1.5 below the surface gives 0.5, and ground above the
            // water gives 0. The lower limit of 0.01 avoids dividing by zero.
            depth = std::clamp(d / std::max(fullDepth, 0.01f), 0.0f, 1.0f);
        }
        v.colour = glm::vec4(1.0f, 1.0f, 1.0f, depth);
    }
    // Scaling and raising the plane moved its vertices, so the bounds have to be worked out
    // afresh.
    m.computeBounds();
    return m;
}

}  // namespace sky::gfx
