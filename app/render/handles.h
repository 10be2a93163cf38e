// Handles to the renderer's meshes, textures and particle emitters: generational ids that
// read as invalid once their object is destroyed.
#pragma once

#include <cstdint>

namespace sky::gfx {

struct MeshHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a live mesh
    bool operator==(const MeshHandle&) const = default;
};
struct TextureHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const TextureHandle&) const = default;
};
struct EmitterHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const EmitterHandle&) const = default;
};

}  // namespace sky::gfx
