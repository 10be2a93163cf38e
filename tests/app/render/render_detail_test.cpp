#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "app/render/detail.h"
#include "app/render/render.h"

namespace sky::gfx {
namespace {

using Point = std::array<float, 3>;
using Edge = std::pair<Point, Point>;

Point key(const glm::vec3& p) { return {p.x, p.y, p.z}; }

/// The edges of `m` lying on the line x == `at` (z == `at` when `onX` is false).
std::set<Edge> edgesOnLine(const MeshData& m, float at, bool onX) {
    std::set<Edge> out;
    auto on = [&](const glm::vec3& p) { return std::abs((onX ? p.x : p.z) - at) < 1e-3f; };
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 a = m.vertices[m.indices[t + k]].position;
            const glm::vec3 b = m.vertices[m.indices[t + (k + 1) % 3]].position;
            if (on(a) && on(b)) out.insert(std::minmax(key(a), key(b)));
        }
    }
    return out;
}

/// The area the triangles cover seen from above, and how many face down or are degenerate.
std::pair<float, int> areaFromAbove(const MeshData& m) {
    float area = 0.0f;
    int wrong = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position;
        const glm::vec3 b = m.vertices[m.indices[t + 1]].position;
        const glm::vec3 c = m.vertices[m.indices[t + 2]].position;
        const float up = glm::cross(b - a, c - a).y;
        if (up <= 0.0f) ++wrong;
        area += 0.5f * up;
    }
    return {area, wrong};
}

MeshData bumpyGrid(int cells, float size) {
    TerrainDesc d;
    d.sizeX = d.sizeZ = size;
    d.cellsX = d.cellsZ = cells;
    d.height = [](float x, float z) { return 8.0f * std::sin(0.05f * x) * std::cos(0.03f * z); };
    return makeTerrain(d);
}

// Neighbouring tiles must share their edge vertex for vertex at every pair of levels, so no
// crack opens where a near tile meets a far one; each level must cover its square once, face
// up, and the full level must be the grid's own triangles.
TEST(RenderTerrainTiles, LevelsKeepTheOutlineAndCoverTheirSquare) {
    const int cells = 20;  // tiles of 8 cells: the last row and column of tiles are 4 wide
    const float size = 200.0f, cell = size / cells;
    const MeshData grid = bumpyGrid(cells, size);
    const int steps[] = {2, 4, 8};
    const std::vector<TerrainTile> tiles = makeTerrainTiles(grid, cells, cells, 8, steps);
    ASSERT_EQ(tiles.size(), 9u);
    EXPECT_EQ(tiles[0].levels.size(), 4u);
    EXPECT_EQ(tiles[2].levels.size(), 3u);  // 4 cells wide: no 8-step level
    std::size_t fullTriangles = 0;
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const TerrainTile& tile = tiles[t];
        ASSERT_EQ(tile.levels.size(), tile.errors.size());
        fullTriangles += tile.levels[0].indices.size() / 3;
        const float x0 = -0.5f * size + 8 * cell * static_cast<float>(t % 3);
        const float z0 = -0.5f * size + 8 * cell * static_cast<float>(t / 3);
        const float x1 = std::min(x0 + 8 * cell, 0.5f * size), z1 = std::min(z0 + 8 * cell, 0.5f * size);
        for (std::size_t k = 0; k < tile.levels.size(); ++k) {
            const MeshData& level = tile.levels[k];
            SCOPED_TRACE("tile " + std::to_string(t) + " level " + std::to_string(k));
            const auto [area, wrong] = areaFromAbove(level);
            EXPECT_NEAR(area, (x1 - x0) * (z1 - z0), 1e-2f);
            EXPECT_EQ(wrong, 0);
            if (k > 0) {
                EXPECT_LT(level.indices.size(), tile.levels[k - 1].indices.size());
                EXPECT_GE(tile.errors[k], tile.errors[k - 1]);
            }
            for (float x : {x0, x1}) {
                EXPECT_EQ(edgesOnLine(level, x, true), edgesOnLine(tile.levels[0], x, true));
                EXPECT_EQ(edgesOnLine(level, x, true).size(), static_cast<std::size_t>(std::lround((z1 - z0) / cell)));
            }
            for (float z : {z0, z1}) {
                EXPECT_EQ(edgesOnLine(level, z, false), edgesOnLine(tile.levels[0], z, false));
            }
        }
    }
    EXPECT_EQ(fullTriangles * 3, grid.indices.size());
    // The right neighbour of tile 0 has the same chain of vertices on their shared edge.
    const float shared = -0.5f * size + 8 * cell;
    EXPECT_EQ(edgesOnLine(tiles[0].levels[3], shared, true), edgesOnLine(tiles[1].levels[1], shared, true));
    EXPECT_EQ(edgesOnLine(tiles[0].levels[2], shared, true).size(), 8u);
}

// The error is the largest height a coarse level misses: zero for a slope it can follow,
// the full height of a single peak it drops.
TEST(RenderTerrainTiles, ErrorIsTheLargestHeightALevelMisses) {
    const int steps[] = {2, 4};
    std::vector<float> slope(9 * 9), peak(9 * 9, 0.0f);
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) slope[i * 9 + j] = 0.5f * i - 0.25f * j;
    }
    for (const TerrainTile& tile : makeTerrainTiles(makeTerrainFromHeights(slope, 8, 8, 80, 80), 8, 8, 8, steps)) {
        for (float e : tile.errors) EXPECT_NEAR(e, 0.0f, 1e-4f);
    }
    peak[3 * 9 + 3] = 7.0f;  // on no line of either coarse level, away from the outline
    const auto tiles = makeTerrainTiles(makeTerrainFromHeights(peak, 8, 8, 80, 80), 8, 8, 8, steps);
    ASSERT_EQ(tiles.size(), 1u);
    ASSERT_EQ(tiles[0].errors.size(), 3u);
    EXPECT_EQ(tiles[0].errors[0], 0.0f);
    EXPECT_NEAR(tiles[0].errors[1], 7.0f, 1e-4f);
    EXPECT_NEAR(tiles[0].errors[2], 7.0f, 1e-4f);
}

TEST(RenderDetail, ChoosesTheCoarsestLevelThatDoesNotShow) {
    Fog clear;
    clear.mode = FogMode::Off;
    Fog haze;
    haze.mode = FogMode::Linear;
    haze.start = 100.0f;
    haze.end = 1100.0f;
    const DetailView view = detailViewFor(60.0f, 720, clear);
    EXPECT_NEAR(view.pixelsPerRadian, 720.0f / (2.0f * std::tan(glm::radians(30.0f))), 1e-2f);
    const DetailLevel levels[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {4.0f, 0.0f}, {4.5f, 3000.0f}};
    // 1 m shows as a pixel at about 624 m in this view.
    struct Case {
        float distance;
        Fog fog;
        int level;
    } cases[] = {
        {0.0f, clear, 0},     {300.0f, clear, 0},  {700.0f, clear, 1}, {2400.0f, clear, 1},
        {2600.0f, clear, 2},  {2999.0f, clear, 2}, {3100.0f, clear, 3},
        {300.0f, haze, 0},    {700.0f, haze, 1},   {900.0f, haze, 2},
        {1100.0f, haze, 2},  // wholly fogged, but level 3 is kept for 3 km on
    };
    for (const Case& c : cases) {
        const DetailView v = detailViewFor(60.0f, 720, c.fog);
        EXPECT_EQ(chooseDetail(levels, c.distance, v, 1.0f), c.level) << c.distance;
    }
    EXPECT_EQ(chooseDetail(std::span(levels, 1), 5000.0f, view, 1.0f), 0);
    EXPECT_NEAR(fogVisibility(haze, 600.0f), 0.5f, 1e-5f);
    Fog thick;  // exponential, the default mode
    EXPECT_NEAR(fogVisibility(thick, 1000.0f), std::exp(-thick.density * 1000.0f), 1e-6f);
}

TEST(RenderDetail, ModelErrorFollowsTheRoundPartsAndTheirSize) {
    std::vector<ModelPart> parts(2);
    parts[0].primitive = Primitive::Box;
    parts[0].scale = {50, 50, 50};
    EXPECT_EQ(modelDetailError(parts, ModelDetail::Distant), 0.0f);  // boxes are exact
    parts[1].primitive = Primitive::Sphere;
    parts[1].scale = {2, 10, 2};
    const float far = modelDetailError(parts, ModelDetail::Far);
    const float distant = modelDetailError(parts, ModelDetail::Distant);
    EXPECT_GT(far, modelDetailError(parts, ModelDetail::Near));
    EXPECT_GT(distant, far);
    EXPECT_LT(distant, 0.5f * 10.0f);  // less than the radius
    parts[1].scale *= -2.0f;  // mirrored and twice as large
    EXPECT_NEAR(modelDetailError(parts, ModelDetail::Distant), 2.0f * distant, 1e-4f);
    // A cylinder is cut round its axis only: a tall trunk strays no more than a short one.
    std::vector<ModelPart> trunk(1);
    trunk[0].primitive = Primitive::Cylinder;
    trunk[0].scale = {1, 1, 1};
    const float shortTrunk = modelDetailError(trunk, ModelDetail::Distant);
    trunk[0].scale.y = 20;
    EXPECT_GT(shortTrunk, 0.0f);
    EXPECT_FLOAT_EQ(modelDetailError(trunk, ModelDetail::Distant), shortTrunk);
    // The distant model has fewer triangles than the far one.
    EXPECT_LT(buildModel(parts, ModelDetail::Distant).indices.size(),
              buildModel(parts, ModelDetail::Far).indices.size());
}

}  // namespace
}  // namespace sky::gfx
