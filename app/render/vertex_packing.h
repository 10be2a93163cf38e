// Compact encodings of vertex attributes for the GPU copy of a mesh. Software GL keeps the
// buffers in main memory and fetches every vertex on the game's thread, so each byte a vertex
// saves is saved twice.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace sky::gfx {

/// A unit normal in three signed, normalised 10-bit fields (x in the low bits, the 2-bit w
/// left 0), the layout of GL_INT_2_10_10_10_REV. Any length is normalised first; a zero
/// vector packs as 0. The error of a unit vector is at most half a step, 1/1022 a component.
std::uint32_t packNormal(glm::vec3 n);
/// The normal as the GL reads the packed value back (not normalised again).
glm::vec3 unpackNormal(std::uint32_t packed);

/// A value in [0, 1] as an unsigned normalised byte, rounded to nearest; outside the range
/// clamped.
std::uint8_t packUnorm8(float v);

/// Positions as unsigned 16-bit integers on a grid over a mesh's bounds: position =
/// origin + q * step. The step is a power of two, the same on every axis, and the origin a
/// multiple of it, so two meshes with the same step round a shared point alike (no cracks
/// between neighbouring tiles), and q * step is exact in float.
struct PositionGrid {
    glm::vec3 origin{0.0f};
    glm::vec3 step{1.0f};
    /// The grid's frame as a transform from the integer coordinates to the mesh's own.
    glm::mat4 toMesh() const;
};

/// The finest grid that spans [boundsMin, boundsMax] in 65,536 steps along its widest axis
/// (a mesh that is a single point gets a step of about a micrometre).
PositionGrid positionGridFor(glm::vec3 boundsMin, glm::vec3 boundsMax);
/// The point's grid coordinates, clamped to the grid (a point outside the bounds it was
/// made for lands on its edge).
std::array<std::uint16_t, 3> packPosition(glm::vec3 p, const PositionGrid& grid);
glm::vec3 unpackPosition(const std::array<std::uint16_t, 3>& q, const PositionGrid& grid);

}  // namespace sky::gfx
