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
    // tile's bounds hold all of its own triangles. Triangles are grouped first and the tiles
    // built one at a time with one vertex map, so the memory a split needs stays at one map
    // of the source's vertices, not one per tile.
    std::map<std::pair<int, int>, std::vector<std::uint32_t>> groups;  // first index of each
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 centre = (mesh.vertices[mesh.indices[t]].position +
                                  mesh.vertices[mesh.indices[t + 1]].position +
                                  mesh.vertices[mesh.indices[t + 2]].position) / 3.0f;
        const auto key = std::make_pair(
            static_cast<int>(std::floor((centre.x - mesh.boundsMin.x) / tileSize)),
            static_cast<int>(std::floor((centre.z - mesh.boundsMin.z) / tileSize)));
        groups[key].push_back(static_cast<std::uint32_t>(t));
    }
    std::vector<std::uint32_t> remap(mesh.vertices.size(), 0);  // source -> tile vertex + 1
    std::vector<MeshData> out;
    out.reserve(groups.size());
    for (const auto& [key, firsts] : groups) {
        MeshData tile;
        tile.indices.reserve(firsts.size() * 3);
        for (std::uint32_t t : firsts) {
            for (std::uint32_t k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh.indices[t + k];
                if (remap[v] == 0) {
                    tile.vertices.push_back(mesh.vertices[v]);
                    remap[v] = static_cast<std::uint32_t>(tile.vertices.size());
                }
                tile.indices.push_back(remap[v] - 1);
            }
        }
        for (std::uint32_t t : firsts) {
            for (std::uint32_t k = 0; k < 3; ++k) remap[mesh.indices[t + k]] = 0;
        }
        tile.computeBounds();
        out.push_back(std::move(tile));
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
