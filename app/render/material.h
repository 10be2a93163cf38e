// How a mesh draw is shaded: colour, emission, shading model, shadows and fog.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace sky::gfx {

enum class Shading : std::uint8_t {
    Smooth,  ///< interpolated vertex normals
    Flat,    ///< one normal per triangle, the low-poly look
    Unlit,   ///< colour as is (still fogged)
    Water,   ///< animated waves, fresnel tint, shore fade (use makeWaterSurface meshes)
};

struct Material {
    glm::vec4 colour{1.0f};          ///< base colour; alpha < 1 draws in the transparent pass
    glm::vec3 emissive{0.0f};        ///< added after lighting
    Shading shading = Shading::Smooth;
    bool vertexColour = true;        ///< multiply by the mesh's vertex colours
    float specular = 0.15f;          ///< 0..1 highlight strength
    bool castShadow = true;
    bool fog = true;
};

}  // namespace sky::gfx
