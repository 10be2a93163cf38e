/*
 * Sorts a mesh's index list so that a shadow pass can draw just a leading range while the full
 * list still draws the whole piece; the vertices stay untouched.
 */
#include "app/render/shadow_casters.h"

#include <algorithm>
#include <array>

namespace sky::gfx {
namespace {

bool onRim(const glm::vec3& p, const glm::vec2& rimMin, const glm::vec2& rimMax) {
    return p.x <= rimMin.x || p.x >= rimMax.x || p.z <= rimMin.y || p.z >= rimMax.y;
}

}  // namespace

std::uint32_t castersFirst(MeshData& piece, float floorY, const glm::vec2& rimMin,
                           const glm::vec2& rimMax) {
    using Triangle = std::array<std::uint32_t, 3>;
    std::vector<Triangle> triangles(piece.indices.size() / 3);
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        triangles[t] = {piece.indices[3 * t], piece.indices[3 * t + 1], piece.indices[3 * t + 2]};
    }
    auto casts = [&](const Triangle& tri) {
        for (std::uint32_t i : tri) {
            const glm::vec3& p = piece.vertices[i].position;
            // One raised or rim vertex is enough, so slopes rising from the floor count as
            // casters.
            if (p.y > floorY || onRim(p, rimMin, rimMax)) return true;
        }
        return false;
    };
    const auto flat = std::stable_partition(triangles.begin(), triangles.end(), casts);
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        std::copy(triangles[t].begin(), triangles[t].end(), piece.indices.begin() + 3 * t);
    }
    // With 4 casters among 10 triangles this returns 12, and the remaining 18 indices are the flat
    // ones.
    return static_cast<std::uint32_t>(3 * (flat - triangles.begin()));
}

}  // namespace sky::gfx
