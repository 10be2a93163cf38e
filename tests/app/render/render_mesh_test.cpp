#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace sky::gfx
