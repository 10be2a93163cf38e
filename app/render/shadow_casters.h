// Which triangles of a ground mesh can throw a shadow onto anything that shows.
#pragma once

#include <cstdint>

#include "app/render/mesh_data.h"

namespace sky::gfx {

/// Reorders a piece of a height-field mesh so that the triangles that can cast a shadow come
/// first, and returns how many indices they take. A triangle lying flat at `floorY`, the
/// whole field's lowest height, can only shadow what lies below the field, which the field
/// itself hides; the exception is the field's outer rim (`rimMin`, `rimMax` on x and z),
/// beyond which lower ground may show, so triangles touching it stay casters. The order of
/// the triangles does not change the drawn picture: a height field never overlaps itself.
std::uint32_t castersFirst(MeshData& piece, float floorY, const glm::vec2& rimMin,
                           const glm::vec2& rimMax);

}  // namespace sky::gfx
