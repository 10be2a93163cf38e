// Composite models: coloured primitives baked into one mesh, and tiling of spread-out models.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/render/mesh_data.h"
#include "app/render/primitives.h"

namespace sky::gfx {

/// One coloured primitive inside a composite model.
struct ModelPart {
    Primitive primitive = Primitive::Box;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::vec4 colour{1.0f};
};
/// How finely a composite model's round parts are cut: Far for models a few hundred metres
/// away, Distant for those in the haze beyond.
enum class ModelDetail : std::uint8_t { Near, Far, Distant };
/// Bakes the parts into one mesh with vertex colours: one draw for a whole aeroplane.
MeshData buildModel(std::span<const ModelPart> parts, ModelDetail detail = ModelDetail::Near);
/// How far (metres) the parts' meshes at a detail stray at most from their true round shapes.
float modelDetailError(std::span<const ModelPart> parts, ModelDetail detail);
/// The parts grouped into square tiles of `tileSize` on the x-z plane by their positions, so a
/// spread-out model (a forest, a cloud bank) can be culled and detailed tile by tile; a model
/// no wider than one tile comes back as one group.
std::vector<std::vector<ModelPart>> groupPartsIntoTiles(std::span<const ModelPart> parts,
                                                        float tileSize);

}  // namespace sky::gfx
