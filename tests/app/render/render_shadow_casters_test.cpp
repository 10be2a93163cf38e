#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "app/render/render.h"

namespace sky::gfx {
namespace {

using Triangle = std::array<std::uint32_t, 3>;

std::vector<Triangle> trianglesOf(const MeshData& m, std::size_t from, std::size_t to) {
    std::vector<Triangle> out;
    for (std::size_t i = from; i + 2 < to; i += 3) {
        out.push_back({m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    return out;
}

/// A 60 m field of 6 x 6 cells, flat at `floor` but for one raised vertex inside it.
MeshData fieldWithABump(float floor) {
    std::vector<float> heights(7 * 7, floor);
    heights[3 * 7 + 4] = floor + 5.0f;
    return makeTerrainFromHeights(heights, 6, 6, 60.0f, 60.0f);
}

// The triangles that can cast come first and the flat floor inside the rim last; the mesh
// keeps every triangle, each with its winding. A floor below zero is the floor all the same.
TEST(ShadowCasters, FlatFloorInsideTheRimGoesLastAndNothingIsLost) {
    for (float floor : {0.0f, -3.5f}) {
        MeshData m = fieldWithABump(floor);
        const std::vector<Triangle> before = trianglesOf(m, 0, m.indices.size());
        const std::uint32_t casters =
            castersFirst(m, floor, {-30.0f, -30.0f}, {30.0f, 30.0f});
        ASSERT_EQ(casters % 3, 0u);
        std::vector<Triangle> after = trianglesOf(m, 0, m.indices.size());
        auto sorted = [](std::vector<Triangle> t) { std::sort(t.begin(), t.end()); return t; };
        EXPECT_EQ(sorted(after), sorted(before)) << "floor " << floor;

        auto raisedOrOnRim = [&](const Triangle& t) {
            return std::any_of(t.begin(), t.end(), [&](std::uint32_t i) {
                const glm::vec3& p = m.vertices[i].position;
                return p.y > floor || std::abs(p.x) >= 30.0f || std::abs(p.z) >= 30.0f;
            });
        };
        const std::vector<Triangle> first = trianglesOf(m, 0, casters);
        const std::vector<Triangle> rest = trianglesOf(m, casters, m.indices.size());
        // The 40 triangles of the outer ring of cells and the 6 round the bump; the other 26
        // inside the ring are flat.
        EXPECT_EQ(first.size(), 46u) << "floor " << floor;
        EXPECT_EQ(rest.size(), 26u) << "floor " << floor;
        for (const Triangle& t : first) EXPECT_TRUE(raisedOrOnRim(t)) << "floor " << floor;
        for (const Triangle& t : rest) EXPECT_FALSE(raisedOrOnRim(t)) << "floor " << floor;
    }
}

// A piece with nothing above the floor and away from the rim has no caster at all.
TEST(ShadowCasters, AllFlatPieceCastsNothing) {
    MeshData m = makeTerrainFromHeights(std::vector<float>(5 * 5, 0.0f), 4, 4, 40.0f, 40.0f);
    EXPECT_EQ(castersFirst(m, 0.0f, {-100.0f, -100.0f}, {100.0f, 100.0f}), 0u);
    EXPECT_EQ(m.indices.size(), 4u * 4u * 6u);
}

}  // namespace
}  // namespace sky::gfx
