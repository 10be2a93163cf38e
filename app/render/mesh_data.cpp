// Mesh bookkeeping and composite models baked from coloured primitives.
#include <glm/gtc/matrix_transform.hpp>

#include <array>

#include "app/render/mesh_data.h"
#include "app/render/model.h"

namespace sky::gfx {

void MeshData::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

void MeshData::append(const MeshData& other, const glm::mat4& transform,
                      const glm::vec4& colour) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; swap two corners to keep it.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const Vertex& v : other.vertices) {
        Vertex out;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        out.normal = glm::normalize(normalMatrix * v.normal);
        out.colour = v.colour * colour;
        vertices.push_back(out);
    }
    indices.reserve(indices.size() + other.indices.size());
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
    }
    computeBounds();
}

namespace {

// Composite models (trees, clouds, buildings, whole aeroplanes) are made of many parts, so
// each part uses a coarser tessellation than a primitive drawn on its own: the flat-shaded
// low-poly look stays, and a forest costs a fraction of the triangles on software GL. The far
// set is for parts a few hundred metres away, where a tree is a dozen pixels tall.
const MeshData& modelPartMesh(Primitive kind, ModelDetail detail) {
    static const std::array<MeshData, 7> nearMeshes = {
        makeBox(), makeSphere(12, 8), makeCylinder(12), makeCone(12), makeCapsule(12, 4),
        makeTorus(0.15f, 24, 8), makePlane(),
    };
    static const std::array<MeshData, 7> farMeshes = {
        makeBox(), makeSphere(7, 5), makeCylinder(5), makeCone(6), makeCapsule(6, 2),
        makeTorus(0.15f, 10, 4), makePlane(),
    };
    const auto& set = detail == ModelDetail::Far ? farMeshes : nearMeshes;
    return set[static_cast<std::size_t>(kind)];
}

}  // namespace

MeshData buildModel(std::span<const ModelPart> parts, ModelDetail detail) {
    MeshData model;
    for (const ModelPart& part : parts) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), part.position);
        m *= glm::mat4_cast(part.rotation);
        m = glm::scale(m, part.scale);
        model.append(modelPartMesh(part.primitive, detail), m, part.colour);
    }
    model.computeBounds();
    return model;
}

}  // namespace sky::gfx
