// Mesh bookkeeping and composite models baked from coloured primitives.
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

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
// set is for parts a few hundred metres away, where a tree is a dozen pixels tall, the distant
// set for parts a kilometre or more away in the haze.
struct PartCuts {
    int sphere[2], cylinder, cone, capsule[2], torus[2];  // segments round, then across
};
constexpr PartCuts kCuts[3] = {
    {{12, 8}, 12, 12, {12, 4}, {24, 8}},
    {{7, 5}, 5, 6, {6, 2}, {10, 4}},
    {{5, 3}, 4, 4, {4, 1}, {6, 3}},
};
constexpr float kTorusTube = 0.15f;

std::array<MeshData, 7> partMeshes(const PartCuts& c) {
    return {makeBox(), makeSphere(c.sphere[0], c.sphere[1]), makeCylinder(c.cylinder),
            makeCone(c.cone), makeCapsule(c.capsule[0], c.capsule[1]),
            makeTorus(kTorusTube, c.torus[0], c.torus[1]), makePlane()};
}

const MeshData& modelPartMesh(Primitive kind, ModelDetail detail) {
    static const std::array<std::array<MeshData, 7>, 3> sets = {
        partMeshes(kCuts[0]), partMeshes(kCuts[1]), partMeshes(kCuts[2])};
    return sets[static_cast<std::size_t>(detail)][static_cast<std::size_t>(kind)];
}

// How far inside a circle of `radius` a polygon of the arc cut into `segments` over `arc`
// radians comes.
float sag(float radius, int segments, float arc) {
    return radius * (1.0f - std::cos(arc / (2.0f * static_cast<float>(segments))));
}

// How far the mesh of a round part of `scale` strays from its true shape: the cut round the
// axis moves points across it (x and z), the cut along a sphere's or capsule's meridians and
// round a torus's tube in any direction.
float partDeviation(Primitive kind, const PartCuts& c, const glm::vec3& scale) {
    constexpr float kTurn = 6.2831853f;
    const float across = std::max(scale.x, scale.z);
    const float any = std::max(across, scale.y);
    switch (kind) {
        case Primitive::Sphere:
            return std::max(sag(0.5f, c.sphere[0], kTurn) * across,
                            sag(0.5f, c.sphere[1], kTurn / 2) * any);
        case Primitive::Cylinder: return sag(0.5f, c.cylinder, kTurn) * across;
        case Primitive::Cone: return sag(0.5f, c.cone, kTurn) * across;
        case Primitive::Capsule:
            return std::max(sag(0.5f, c.capsule[0], kTurn) * across,
                            sag(0.5f, c.capsule[1], kTurn / 4) * any);
        case Primitive::Torus:
            return std::max(sag(0.5f, c.torus[0], kTurn) * across,
                            sag(kTorusTube, c.torus[1], kTurn) * any);
        case Primitive::Box:
        case Primitive::Plane: return 0.0f;
    }
    return 0.0f;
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

float modelDetailError(std::span<const ModelPart> parts, ModelDetail detail) {
    const PartCuts& cuts = kCuts[static_cast<std::size_t>(detail)];
    float error = 0.0f;
    for (const ModelPart& part : parts) {
        error = std::max(error, partDeviation(part.primitive, cuts, glm::abs(part.scale)));
    }
    return error;
}

}  // namespace sky::gfx
