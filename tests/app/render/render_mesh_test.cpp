#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/render.h"

namespace sky::gfx {
namespace {

/// Every normal has unit length and every triangle winds counter-clockwise as seen from the
/// side its vertex normals point to.
void expectWellFormed(const MeshData& m, const char* name) {
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (const Vertex& v : m.vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
    }
    int wrong = 0, checked = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // pole triangles collapse
        ++checked;
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
    }
    EXPECT_GT(checked, 0) << name;
    EXPECT_EQ(wrong, 0) << name << ": triangles facing against their normals";
}

TEST(RenderPrimitives, CountsNormalsWindingAndBounds) {
    struct Case {
        const char* name;
        MeshData mesh;
        std::size_t vertices, indices;
        glm::vec3 extent;
    } cases[] = {
        {"box", makeBox(), 24, 36, {1, 1, 1}},
        {"sphere", makeSphere(8, 4), 9 * 5, 8 * 4 * 6, {1, 1, 1}},
        {"cylinder", makeCylinder(8), 9 * 2 + 2 * 10, 8 * 6 + 2 * 8 * 3, {1, 1, 1}},
        {"cone", makeCone(8), 9 * 2 + 10, 8 * 6 + 8 * 3, {1, 1, 1}},
        {"capsule", makeCapsule(8, 3), 9 * 8, 8 * 7 * 6, {1, 2, 1}},
        {"torus", makeTorus(0.1f, 8, 8), 9 * 9, 8 * 8 * 6, {1.2f, 0.2f, 1.2f}},
        {"plane", makePlane(3), 16, 9 * 6, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh.vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(c.mesh.indices.size(), c.indices) << c.name;
        const glm::vec3 extent = c.mesh.boundsMax - c.mesh.boundsMin;
        EXPECT_NEAR(extent.x, c.extent.x, 1e-3f) << c.name;
        EXPECT_NEAR(extent.y, c.extent.y, 1e-3f) << c.name;
        EXPECT_NEAR(extent.z, c.extent.z, 1e-3f) << c.name;
        expectWellFormed(c.mesh, c.name);
    }
}

TEST(RenderTerrain, HeightFunctionSlopesAndColours) {
    TerrainDesc d;
    d.sizeX = 40;
    d.sizeZ = 20;
    d.cellsX = 8;
    d.cellsZ = 4;
    d.height = [](float x, float) { return 0.5f * x; };  // a 1:2 ramp rising to +x
    d.colour = [](float, float, float h, float) { return glm::vec4(h > 0 ? 1 : 0, 0, 0, 1); };
    const MeshData m = makeTerrain(d);
    EXPECT_EQ(m.vertices.size(), 9u * 5u);
    EXPECT_EQ(m.indices.size(), 8u * 4u * 6u);
    expectWellFormed(m, "terrain");
    const glm::vec3 expected = glm::normalize(glm::vec3(-0.5f, 1, 0));
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(glm::dot(v.normal, expected), 1.0f, 1e-4f);
        EXPECT_EQ(v.colour.r, v.position.y > 0 ? 1.0f : 0.0f);
    }
    EXPECT_NEAR(m.boundsMin.y, -10.0f, 1e-4f);
    EXPECT_NEAR(m.boundsMax.y, 10.0f, 1e-4f);
}

TEST(RenderTerrain, GridOfHeightsMatchesItsCells) {
    const std::vector<float> heights = {0, 0, 0, 0, 2, 0, 0, 0, 0};  // a bump in the middle
    const MeshData m = makeTerrainFromHeights(heights, 2, 2, 10, 10);
    ASSERT_EQ(m.vertices.size(), 9u);
    EXPECT_EQ(m.vertices[4].position.y, 2.0f);
    EXPECT_NEAR(m.vertices[4].normal.y, 1.0f, 1e-5f);  // top of the bump is level
    EXPECT_LT(m.vertices[3].normal.x, 0.0f);             // left of it slopes away to -x
    expectWellFormed(m, "height grid");
}

TEST(RenderWater, DepthBelowSurfaceGoesIntoAlpha) {
    // The ground rises from 4 m deep at x = -50 to 1 m above the water at x = +50.
    auto ground = [](float x, float) { return -1.5f + x * 0.05f; };
    const MeshData m = makeWaterSurface(100, 10, 4, 0.0f, ground, 3.0f);
    for (const Vertex& v : m.vertices) {
        EXPECT_EQ(v.position.y, 0.0f);
        const float depth = std::clamp((0.0f - ground(v.position.x, 0)) / 3.0f, 0.0f, 1.0f);
        EXPECT_NEAR(v.colour.a, depth, 1e-5f) << v.position.x;
    }
}

TEST(RenderModel, PartsAreMovedTintedAndKeepTheirWinding) {
    const ModelPart parts[] = {
        {Primitive::Box, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1}, {1, 0, 0, 1}},
        {Primitive::Box, {10, 0, 0}, glm::quat(1, 0, 0, 0), {-2, 1, 1}, {0, 0, 1, 1}},  // mirrored
    };
    const MeshData m = buildModel(parts);
    EXPECT_EQ(m.vertices.size(), 48u);
    EXPECT_EQ(m.indices.size(), 72u);
    EXPECT_EQ(m.vertices[0].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.vertices[24].colour, glm::vec4(0, 0, 1, 1));
    EXPECT_NEAR(m.boundsMax.x, 11.0f, 1e-5f);
    expectWellFormed(m, "model");
}

// Tiles must hold every triangle of the source exactly once, each inside its tile's bounds, so
// culling tile by tile can neither drop nor double anything.
TEST(RenderTiles, TerrainCutIntoTilesKeepsEveryTriangleOnce) {
    TerrainDesc d;
    d.sizeX = d.sizeZ = 1000;
    d.cellsX = d.cellsZ = 20;
    d.height = [](float x, float z) { return 0.01f * x * z; };
    const MeshData whole = makeTerrain(d);
    auto triangles = [](const MeshData& m) {
        std::multiset<std::array<float, 9>> out;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            std::array<float, 9> t{};
            for (int c = 0; c < 3; ++c) {
                const glm::vec3 p = m.vertices[m.indices[i + c]].position;
                t[c * 3] = p.x, t[c * 3 + 1] = p.y, t[c * 3 + 2] = p.z;
            }
            out.insert(t);
        }
        return out;
    };
    const std::vector<MeshData> tiles = splitIntoTiles(whole, 250);
    ASSERT_EQ(tiles.size(), 16u);
    std::multiset<std::array<float, 9>> joined;
    for (const MeshData& t : tiles) {
        expectWellFormed(t, "tile");
        EXPECT_LE(t.boundsMax.x - t.boundsMin.x, 250.0f + 1e-3f);
        EXPECT_LE(t.boundsMax.z - t.boundsMin.z, 250.0f + 1e-3f);
        EXPECT_EQ(t.vertices.size(), 6u * 6u);  // 5 x 5 cells share their corners
        for (const auto& tri : triangles(t)) joined.insert(tri);
    }
    EXPECT_EQ(joined, triangles(whole));
    // A mesh that fits in one tile comes back unchanged.
    const std::vector<MeshData> one = splitIntoTiles(whole, 2000);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].indices, whole.indices);
}

TEST(RenderTiles, PartsGroupByTheTileUnderThem) {
    // A small model across its own origin stays in one piece.
    std::vector<ModelPart> parts(4);
    parts[0].position = {-6, 0, 1};
    parts[1].position = {6, 0, -1};
    parts[2].position = {0, 2, 0};
    parts[3].position = {0, 0, 8};
    EXPECT_EQ(groupPartsIntoTiles(parts, 250).size(), 1u);
    // A wide one is cut on a grid from its lowest corner: x -10 and 200 share the first tile.
    parts[0].position = {-10, 0, 10};
    parts[1].position = {200, 50, 100};
    parts[2].position = {260, 0, 10};
    parts[3].position = {900, 0, 10};
    const auto groups = groupPartsIntoTiles(parts, 250);
    ASSERT_EQ(groups.size(), 3u);
    std::size_t total = 0;
    for (const auto& g : groups) total += g.size();
    EXPECT_EQ(total, parts.size());
    EXPECT_EQ(groups[0].size(), 2u);
    // Far detail keeps the parts and their places but spends fewer triangles on round ones.
    parts[0].primitive = parts[1].primitive = Primitive::Sphere;
    const MeshData nearModel = buildModel(parts, ModelDetail::Near);
    const MeshData farModel = buildModel(parts, ModelDetail::Far);
    expectWellFormed(farModel, "far model");
    EXPECT_LT(farModel.indices.size(), nearModel.indices.size() / 2);
    EXPECT_NEAR(farModel.boundsMax.x, nearModel.boundsMax.x, 0.1f);
}

}  // namespace
}  // namespace sky::gfx
