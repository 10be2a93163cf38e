/*
 * Checks the compact vertex formats by packing values, unpacking them and bounding the error.
 * Normals go into ten-bit signed fields, fractions into bytes, and positions into 16-bit steps on
 * a grid derived from the mesh bounds. Packing and unpacking a position must use the same grid,
 * and the grid's matrix has to agree with the unpacking function. Out-of-range and NaN inputs have
 * fixed results too, since a wrapped integer would throw a vertex far from its place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "app/render/vertex_packing.h"

namespace sky::gfx {
namespace {

// Half a step of a signed normalised 10-bit field, the most a component may be off.
constexpr float kNormalError = 0.5f / 511.0f + 1e-6f;

TEST(VertexPacking, NormalsRoundTripWithinHalfAStep) {
    struct Case {
        glm::vec3 in, expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {1, 0, 0}},        {{-1, 0, 0}, {-1, 0, 0}},
        {{0, 1, 0}, {0, 1, 0}},        {{0, -1, 0}, {0, -1, 0}},
        {{0, 0, 1}, {0, 0, 1}},        {{0, 0, -1}, {0, 0, -1}},
        {{3, 4, 0}, {0.6f, 0.8f, 0}},  // not unit length: normalised first
        {{0, -0.001f, 0}, {0, -1, 0}},
        {{1, 1, 1}, glm::vec3(1) / std::sqrt(3.0f)},
        {{0, 0, 0}, {0, 0, 0}},        // degenerate: packs as zero rather than NaN
    };
    for (const Case& c : cases) {
        const std::uint32_t packed = packNormal(c.in);
        // The three axes fill bits 0 to 29, so a negative component that is not masked to ten bits
        // would spill into its neighbour or into these top two.
        EXPECT_EQ(packed >> 30, 0u) << "w bits set for " << c.in.x << "," << c.in.y << "," << c.in.z;
        const glm::vec3 out = unpackNormal(packed);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(out[a], c.expected[a], kNormalError)
                << "axis " << a << " of " << c.in.x << "," << c.in.y << "," << c.in.z;
        }
    }
    // Exact ends of the range, in the GL's own bit layout (x in the low ten bits).
    EXPECT_EQ(packNormal({1, 0, 0}), 511u);
    // Two's complement in ten bits: 1024 - 511 = 513.
    EXPECT_EQ(packNormal({-1, 0, 0}), 513u);  // -511 in ten bits
    // The z field starts at bit 20, after ten bits each for x and y.
    EXPECT_EQ(packNormal({0, 0, -1}), 513u << 20);
    EXPECT_EQ(unpackNormal(512u), glm::vec3(-1, 0, 0));  // -512 reads as -1 too
}

TEST(VertexPacking, RandomUnitNormalsKeepTheirDirection) {
    std::mt19937 rng(11);
    // Three independent normal samples, once normalised, spread evenly over the sphere, so no
    // direction is favoured.
    std::normal_distribution<float> g;
    float worstAngle = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const glm::vec3 n = glm::normalize(glm::vec3(g(rng), g(rng), g(rng)));
        const glm::vec3 out = unpackNormal(packNormal(n));
        for (int a = 0; a < 3; ++a) ASSERT_NEAR(out[a], n[a], kNormalError) << i;
        // Rounding can push the dot product just above 1, where acos gives NaN, and std::max would
        // then quietly keep the old worst value. The unpacked vector is normalised first because
        // rounding its components changes its length.
        worstAngle = std::max(worstAngle, std::acos(std::min(1.0f, glm::dot(glm::normalize(out), n))));
    }
    // Lighting on smooth surfaces: well under a tenth of a degree.
    EXPECT_LT(worstAngle, glm::radians(0.1f));
}

TEST(VertexPacking, Unorm8RoundsAndClamps) {
    for (int k = 0; k <= 255; ++k) EXPECT_EQ(packUnorm8(static_cast<float>(k) / 255.0f), k);
    // 0.5 * 255 is 127.5, which rounds up.
    EXPECT_EQ(packUnorm8(0.5f), 128);
    EXPECT_EQ(packUnorm8(-1.0f), 0);
    EXPECT_EQ(packUnorm8(1.5f), 255);
    EXPECT_EQ(packUnorm8(std::numeric_limits<float>::infinity()), 255);
    EXPECT_EQ(packUnorm8(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(VertexPacking, PositionsRoundTripWithinHalfAStepOfAPowerOfTwoGrid) {
    struct Case {
        const char* name;
        glm::vec3 lo, hi;
        glm::vec3 step;  // the expected grid step per axis
    };
    // The step is a power of two shared by all axes and set by the longest one. For the terrain
    // tile, 500 / 65534 is about 0.00763, so 1/256 is too fine and 1/128 is the first that fits. A
    // single point has no extent, so its step stops at a lower limit of 2^-20.
    const Case cases[] = {
        {"terrain tile", {1000, -20, -500}, {1500, 60, 0}, glm::vec3(1.0f / 128)},
        {"unit box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, glm::vec3(1.0f / 32768)},
        {"exactly 65534 steps", {0, 0, 0}, {65534, 1, 1}, glm::vec3(1)},
        {"one step more", {0, 0, 0}, {65535, 1, 1}, glm::vec3(2)},
        {"runway: long and flat", {-320, 0.02f, -17}, {320, 0.02f, 17}, glm::vec3(1.0f / 64)},
        {"a single point", {4, 5, 6}, {4, 5, 6}, glm::vec3(std::ldexp(1.0f, -20))},
        {"5 km far scenery", {-2500, 0, -2500}, {2500, 10, 2500}, glm::vec3(1.0f / 8)},
    };
    for (const Case& c : cases) {
        const PositionGrid grid = positionGridFor(c.lo, c.hi);
        EXPECT_EQ(grid.step, c.step) << c.name;
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(grid.origin[a], c.lo[a]) << c.name;
            // An origin on a multiple of the step puts grids of equal step on the same lattice,
            // which the shared tile edges below depend on.
            EXPECT_EQ(std::fmod(grid.origin[a], grid.step[a]), 0.0f) << c.name;
            // Moving the origin down to the lattice uses up part of the range, so the top corner
            // is checked against the last 16-bit value.
            EXPECT_LE(c.hi[a], grid.origin[a] + 65535.0f * grid.step[a]) << c.name;
        }
        std::mt19937 rng(5);
        for (int i = 0; i < 2000; ++i) {
            glm::vec3 p;
            for (int a = 0; a < 3; ++a) {
                p[a] = std::uniform_real_distribution<float>(c.lo[a], c.hi[a])(rng);
            }
            // The first two points are the exact corners, which random sampling would hardly ever
            // hit.
            if (i == 0) p = c.lo;
            if (i == 1) p = c.hi;
            const auto q = packPosition(p, grid);
            const glm::vec3 back = unpackPosition(q, grid);
            // The matrix takes the raw integers to mesh space, so it must place a point where
            // unpackPosition does.
            const glm::vec3 viaMatrix = glm::vec3(grid.toMesh() * glm::vec4(q[0], q[1], q[2], 1.0f));
            for (int a = 0; a < 3; ++a) {
                // Half a step, and the float rounding of the coordinate itself.
                const float tolerance = 0.5f * grid.step[a] + std::abs(p[a]) * 1e-7f;
                ASSERT_NEAR(back[a], p[a], tolerance) << c.name << " axis " << a;
                ASSERT_NEAR(viaMatrix[a], back[a], std::abs(p[a]) * 1e-6f + 1e-6f) << c.name;
            }
        }
    }
}

TEST(VertexPacking, PointsOutsideTheGridLandOnItsEdge) {
    // The grid reaches beyond the box: 10 / 65534 calls for a step of 1/4096, and 65535 of those
    // end near 16. The y of 10 in the later point is therefore still inside, unlike its x and z.
    const PositionGrid grid = positionGridFor({0, 0, 0}, {10, 10, 10});
    const auto below = packPosition({-5, -0.001f, 0}, grid);
    EXPECT_EQ(below[0], 0);
    EXPECT_EQ(below[1], 0);
    const auto above = packPosition({1e6f, 10, 1e30f}, grid);
    EXPECT_EQ(above[0], 65535);
    EXPECT_EQ(above[2], 65535);
    const auto nan = packPosition(glm::vec3(std::numeric_limits<float>::quiet_NaN()), grid);
    EXPECT_EQ(nan[0], 0);
}

TEST(VertexPacking, NeighbouringTilesPlaceTheirSharedEdgeAlike) {
    // Two 500 m terrain tiles with different heights: the edge they share must come out at the
    // same place from both, or the seam shows as a crack.
    ASSERT_EQ(positionGridFor({0, 2, 0}, {500, 37, 500}).step,
              positionGridFor({500, 5, 0}, {1000, 30, 500}).step);
    const PositionGrid west = positionGridFor({0, 2, 0}, {500, 37, 500});
    const PositionGrid east = positionGridFor({500, 5, 0}, {1000, 30, 500});
    std::mt19937 rng(3);
    for (int i = 0; i < 1000; ++i) {
        // Heights stay within 5 to 30, the range both tiles cover, so neither grid clamps them.
        const glm::vec3 p{500.0f, std::uniform_real_distribution<float>(5, 30)(rng),
                          std::uniform_real_distribution<float>(0, 500)(rng)};
        const glm::vec3 a = unpackPosition(packPosition(p, west), west);
        const glm::vec3 b = unpackPosition(packPosition(p, east), east);
        // Equality is exact because both grids have a step of 1/128 and origins on its multiples,
        // so each rounds a point to the same lattice position.
        ASSERT_EQ(a, b) << "at z " << p.z;
    }
}

}  // namespace
}  // namespace sky::gfx
