// Height-field ground and water-surface meshes.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/mesh_data.h"

namespace sky::gfx {

/// Height field over x-z centred on the origin.
struct TerrainDesc {
    float sizeX = 100.0f;
    float sizeZ = 100.0f;
    int cellsX = 64;
    int cellsZ = 64;
    std::function<float(float x, float z)> height;                  ///< required
    std::function<glm::vec4(float x, float z, float height, float slope)> colour;  ///< optional
};
MeshData makeTerrain(const TerrainDesc& desc);
/// Height field from a row-major grid of (cellsX + 1) x (cellsZ + 1) heights.
MeshData makeTerrainFromHeights(std::span<const float> heights, int cellsX, int cellsZ,
                                float sizeX, float sizeZ,
                                const std::function<glm::vec4(float, float, float, float)>&
                                    colour = {});
/// One square piece of a height field at several levels of detail. Level 0 holds the grid's
/// own triangles; each further level spans the inside with a coarser grid but keeps every
/// vertex of the tile's outline, so neighbouring tiles meet without gaps whatever level each
/// is drawn at.
struct TerrainTile {
    std::vector<MeshData> levels;
    std::vector<float> errors;  ///< per level: the largest height difference from level 0 (m)
};
/// Cuts a grid made by makeTerrain or makeTerrainFromHeights (row-major, (cellsX + 1) x
/// (cellsZ + 1) vertices) into tiles of `tileCells` cells a side, the last row and column of
/// tiles taking what is left; level k + 1 takes every `steps[k]`-th row and column.
std::vector<TerrainTile> makeTerrainTiles(const MeshData& grid, int cellsX, int cellsZ,
                                          int tileCells, std::span<const int> steps);
/// Water surface grid; each vertex stores in colour.a how deep the ground lies beneath it
/// (0 at the shore, 1 at `fullDepth` or deeper), which the water shading fades out on.
MeshData makeWaterSurface(float sizeX, float sizeZ, int cells, float waterLevel,
                          const std::function<float(float x, float z)>& groundHeight,
                          float fullDepth = 3.0f);

}  // namespace sky::gfx
