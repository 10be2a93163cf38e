// Geometry on the CPU side: vertices, triangles and bounds, before a mesh is uploaded.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sky::gfx {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 colour{1.0f};  ///< multiplied with the material colour when it uses vertex colour
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< triangles, counter-clockwise front faces
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    void computeBounds();
    /// Appends another mesh moved by a transform and tinted (normals follow the transform).
    void append(const MeshData& other, const glm::mat4& transform, const glm::vec4& colour);
};

/// The mesh cut into square tiles of `tileSize` on the x-z plane (each triangle whole, in
/// the tile under its centre); a mesh no wider than one tile comes back as it is.
std::vector<MeshData> splitIntoTiles(const MeshData& mesh, float tileSize);

}  // namespace sky::gfx
