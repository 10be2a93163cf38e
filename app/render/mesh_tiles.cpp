// Cutting large meshes and spread-out models into square tiles on the ground plane, so the
// renderer can cull the parts a camera or the shadow map does not see instead of drawing all
// of it every pass, and can draw far tiles with less detail.
#include <cassert>
#include <cmath>
#include <map>
#include <utility>

#include "app/render/mesh_data.h"
#include "app/render/model.h"

namespace sky::gfx {

std::vector<MeshData> splitIntoTiles(const MeshData& mesh, float tileSize) {
    assert(tileSize > 0.0f && "tiles need a positive size");
    const glm::vec3 extent = mesh.boundsMax - mesh.boundsMin;
    if (mesh.indices.empty() || (extent.x <= tileSize && extent.z <= tileSize)) return {mesh};

    // Each triangle goes to the tile under its centre, so a triangle is never cut and every
    // tile's bounds hold all of its own triangles.
    struct Tile {
        MeshData data;
        std::vector<std::uint32_t> remap;  // source vertex -> tile vertex + 1 (0: not yet)
    };
    std::map<std::pair<int, int>, Tile> tiles;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t corner[3] = {mesh.indices[t], mesh.indices[t + 1],
                                         mesh.indices[t + 2]};
        const glm::vec3 centre = (mesh.vertices[corner[0]].position +
                                  mesh.vertices[corner[1]].position +
                                  mesh.vertices[corner[2]].position) / 3.0f;
        const auto key = std::make_pair(
            static_cast<int>(std::floor((centre.x - mesh.boundsMin.x) / tileSize)),
            static_cast<int>(std::floor((centre.z - mesh.boundsMin.z) / tileSize)));
        Tile& tile = tiles[key];
        if (tile.remap.empty()) tile.remap.assign(mesh.vertices.size(), 0);
        for (std::uint32_t v : corner) {
            if (tile.remap[v] == 0) {
                tile.data.vertices.push_back(mesh.vertices[v]);
                tile.remap[v] = static_cast<std::uint32_t>(tile.data.vertices.size());
            }
            tile.data.indices.push_back(tile.remap[v] - 1);
        }
    }
    std::vector<MeshData> out;
    out.reserve(tiles.size());
    for (auto& [key, tile] : tiles) {
        tile.data.computeBounds();
        out.push_back(std::move(tile.data));
    }
    return out;
}

std::vector<std::vector<ModelPart>> groupPartsIntoTiles(std::span<const ModelPart> parts,
                                                        float tileSize) {
    assert(tileSize > 0.0f && "tiles need a positive size");
    if (parts.empty()) return {};
    // The grid starts at the parts' lowest corner, and a model no wider than one tile (an
    // aeroplane, a house) stays whole wherever its origin lies.
    glm::vec2 lo(parts.front().position.x, parts.front().position.z), hi = lo;
    for (const ModelPart& p : parts) {
        lo = glm::min(lo, glm::vec2(p.position.x, p.position.z));
        hi = glm::max(hi, glm::vec2(p.position.x, p.position.z));
    }
    if (hi.x - lo.x <= tileSize && hi.y - lo.y <= tileSize) {
        return {std::vector<ModelPart>(parts.begin(), parts.end())};
    }
    std::map<std::pair<int, int>, std::vector<ModelPart>> tiles;
    for (const ModelPart& p : parts) {
        tiles[{static_cast<int>(std::floor((p.position.x - lo.x) / tileSize)),
               static_cast<int>(std::floor((p.position.z - lo.y) / tileSize))}].push_back(p);
    }
    std::vector<std::vector<ModelPart>> out;
    out.reserve(tiles.size());
    for (auto& [key, group] : tiles) out.push_back(std::move(group));
    return out;
}

}  // namespace sky::gfx
