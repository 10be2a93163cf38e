/*
 * Builds the demo's props out of coloured primitives. Each maker lists its parts through part(),
 * which arranges position, rotation, size and colour for ModelPart, and passes the list to
 * gfx::buildModel to get one mesh. Nothing is kept between calls, so a model drawn many times
 * should be made once and its mesh reused. Positions and sizes place the ground models with their
 * base at y = 0, while the aeroplane is built around the origin.
 */
#include "tools/render_demo/demo_models.h"

#include <glm/gtc/quaternion.hpp>

namespace sky::demo {
namespace {

using gfx::ModelPart;
using gfx::Primitive;

// Turns the y axis onto z, so that the cylinders and the capsule, upright by default, lie along
// the fuselage.
const glm::quat kAlongZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
const glm::quat kNone{1, 0, 0, 0};

ModelPart part(Primitive p, glm::vec3 pos, glm::vec3 scale, glm::vec4 colour,
               glm::quat rot = kNone) {
    return ModelPart{p, pos, rot, scale, colour};
}

}  // namespace

// The nose points along +z, with fin and tailplane at negative z. Code that flies the plane
// towards -z has to turn it round.
gfx::MeshData makeAeroplane() {
    const glm::vec4 white{0.96f, 0.97f, 0.98f, 1}, blue{0.12f, 0.38f, 0.85f, 1};
    const glm::vec4 grey{0.62f, 0.65f, 0.7f, 1}, dark{0.08f, 0.1f, 0.16f, 1};
    // Opposite angles sweep both wings back towards -z. Half an 8-unit wing turned 12 degrees
    // moves its tip by about 0.83, from z = 0.2 to -0.63, which is where the coloured tip boxes
    // sit.
    const glm::quat wingSweepL = glm::angleAxis(glm::radians(-12.0f), glm::vec3(0, 1, 0));
    const glm::quat wingSweepR = glm::angleAxis(glm::radians(12.0f), glm::vec3(0, 1, 0));
    const ModelPart parts[] = {
        part(Primitive::Capsule, {0, 0, 0}, {1.8f, 6.4f, 1.8f}, white, kAlongZ),
        part(Primitive::Box, {-4.2f, -0.35f, 0.2f}, {8.0f, 0.22f, 2.6f}, white, wingSweepL),
        part(Primitive::Box, {4.2f, -0.35f, 0.2f}, {8.0f, 0.22f, 2.6f}, white, wingSweepR),
        part(Primitive::Box, {-8.1f, -0.3f, -0.7f}, {0.3f, 0.3f, 1.0f}, {0.9f, 0.15f, 0.15f, 1}),
        part(Primitive::Box, {8.1f, -0.3f, -0.7f}, {0.3f, 0.3f, 1.0f}, {0.1f, 0.8f, 0.3f, 1}),
        part(Primitive::Box, {0, 1.7f, -5.4f}, {0.25f, 2.8f, 2.0f}, blue,
             glm::angleAxis(glm::radians(-18.0f), glm::vec3(1, 0, 0))),
        part(Primitive::Box, {0, 0.4f, -5.8f}, {5.6f, 0.18f, 1.3f}, white),
        part(Primitive::Cylinder, {-3.3f, -0.85f, 1.3f}, {0.95f, 2.4f, 0.95f}, grey, kAlongZ),
        part(Primitive::Cylinder, {3.3f, -0.85f, 1.3f}, {0.95f, 2.4f, 0.95f}, grey, kAlongZ),
        part(Primitive::Cylinder, {-3.3f, -0.85f, 2.45f}, {0.75f, 0.1f, 0.75f}, dark, kAlongZ),
        part(Primitive::Cylinder, {3.3f, -0.85f, 2.45f}, {0.75f, 0.1f, 0.75f}, dark, kAlongZ),
        part(Primitive::Box, {0, 0.42f, 5.55f}, {1.1f, 0.32f, 0.7f}, dark),
        part(Primitive::Box, {-0.86f, 0.22f, 0.3f}, {0.08f, 0.22f, 8.0f}, dark),
        part(Primitive::Box, {0.86f, 0.22f, 0.3f}, {0.08f, 0.22f, 8.0f}, dark),
        part(Primitive::Box, {-0.9f, -0.25f, 0.3f}, {0.06f, 0.14f, 10.0f}, blue),
        part(Primitive::Box, {0.9f, -0.25f, 0.3f}, {0.06f, 0.14f, 10.0f}, blue),
    };
    return gfx::buildModel(parts);
}

gfx::MeshData makePineTree() {
    const glm::vec4 trunk{0.45f, 0.3f, 0.18f, 1};
    // The tiers overlap so that no gap shows: the cones span y 1.0 to 3.8, 2.55 to 4.85 and 3.9 to
    // 5.7, and the trunk ends at 1.4 inside the lowest.
    const ModelPart parts[] = {
        part(Primitive::Cylinder, {0, 0.7f, 0}, {0.45f, 1.4f, 0.45f}, trunk),
        part(Primitive::Cone, {0, 2.4f, 0}, {3.0f, 2.8f, 3.0f}, {0.16f, 0.46f, 0.24f, 1}),
        part(Primitive::Cone, {0, 3.7f, 0}, {2.3f, 2.3f, 2.3f}, {0.2f, 0.53f, 0.27f, 1}),
        part(Primitive::Cone, {0, 4.8f, 0}, {1.5f, 1.8f, 1.5f}, {0.25f, 0.6f, 0.3f, 1}),
    };
    return gfx::buildModel(parts);
}

gfx::MeshData makeRoundTree() {
    const ModelPart parts[] = {
        part(Primitive::Cylinder, {0, 1.0f, 0}, {0.5f, 2.0f, 0.5f}, {0.45f, 0.3f, 0.18f, 1}),
        part(Primitive::Sphere, {0, 3.2f, 0}, {3.2f, 2.9f, 3.2f}, {0.36f, 0.62f, 0.22f, 1}),
        part(Primitive::Sphere, {0.7f, 3.9f, 0.4f}, {2.0f, 1.8f, 2.0f}, {0.42f, 0.7f, 0.26f, 1}),
    };
    return gfx::buildModel(parts);
}

gfx::MeshData makeTerminal() {
    const glm::vec4 wall{0.86f, 0.87f, 0.9f, 1}, glass{0.25f, 0.52f, 0.72f, 1};
    const glm::vec4 roof{0.97f, 0.97f, 0.98f, 1}, bridge{0.7f, 0.72f, 0.76f, 1};
    // The glass box is 0.1 larger than the wall on each side, so it shows as a band instead of
    // sharing its faces; the dividers stand out another 0.1 in z.
    const ModelPart parts[] = {
        part(Primitive::Box, {0, 4, 0}, {44, 8, 16}, wall),
        part(Primitive::Box, {0, 4.6f, 0}, {44.2f, 3.2f, 16.2f}, glass),
        part(Primitive::Box, {0, 8.3f, 0}, {47, 0.7f, 19}, roof),
        part(Primitive::Box, {-10, 3.5f, 0}, {0.4f, 7, 16.4f}, wall),
        part(Primitive::Box, {10, 3.5f, 0}, {0.4f, 7, 16.4f}, wall),
        part(Primitive::Box, {-14, 4.5f, 13}, {2.2f, 2.4f, 10}, bridge),
        part(Primitive::Box, {8, 4.5f, 13}, {2.2f, 2.4f, 10}, bridge),
        part(Primitive::Cylinder, {-14, 1.7f, 17}, {0.6f, 3.4f, 0.6f}, bridge),
        part(Primitive::Cylinder, {8, 1.7f, 17}, {0.6f, 3.4f, 0.6f}, bridge),
    };
    return gfx::buildModel(parts);
}

gfx::MeshData makeTower() {
    // The upper heights depend on each other: the cab spans 19.0 to 21.8, the cone ends at 23.2
    // and the mast starts at 23.1, inside its tip.
    const ModelPart parts[] = {
        part(Primitive::Cylinder, {0, 9, 0}, {3.2f, 18, 3.2f}, {0.9f, 0.9f, 0.92f, 1}),
        part(Primitive::Cylinder, {0, 18.6f, 0}, {5.2f, 0.8f, 5.2f}, {0.95f, 0.95f, 0.96f, 1}),
        part(Primitive::Cylinder, {0, 20.4f, 0}, {6.0f, 2.8f, 6.0f}, {0.16f, 0.35f, 0.45f, 1}),
        part(Primitive::Cone, {0, 22.5f, 0}, {6.8f, 1.4f, 6.8f}, {0.85f, 0.22f, 0.2f, 1}),
        part(Primitive::Cylinder, {0, 24.2f, 0}, {0.15f, 2.2f, 0.15f}, {0.9f, 0.9f, 0.9f, 1}),
    };
    return gfx::buildModel(parts);
}

gfx::MeshData makeHouse(const glm::vec4& wall, const glm::vec4& roof) {
    // A 4.4 square box on its corner reaches 3.11 from its centre, so the ridge is at about y =
    // 7.1 and the eaves come just past the walls at x = 3.
    const glm::quat ridge = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    const ModelPart parts[] = {
        part(Primitive::Box, {0, 2, 0}, {6, 4, 5}, wall),
        part(Primitive::Box, {0, 4, 0}, {4.4f, 4.4f, 5.4f}, roof, ridge),
        part(Primitive::Box, {0, 1.1f, 2.52f}, {1.1f, 2.2f, 0.1f}, {0.35f, 0.22f, 0.15f, 1}),
        part(Primitive::Box, {-1.9f, 2.3f, 2.52f}, {1.0f, 1.0f, 0.1f}, {0.3f, 0.5f, 0.7f, 1}),
        part(Primitive::Box, {1.9f, 2.3f, 2.52f}, {1.0f, 1.0f, 0.1f}, {0.3f, 0.5f, 0.7f, 1}),
    };
    return gfx::buildModel(parts);
}

gfx::MeshData makeRunway(float length, float width) {
    std::vector<ModelPart> parts;
    const glm::vec4 asphalt{0.2f, 0.21f, 0.23f, 1}, paint{0.95f, 0.95f, 0.92f, 1};
    parts.push_back(part(Primitive::Box, {0, 0.05f, 0}, {width, 0.1f, length}, asphalt));
    // A length of 640 gives 18 dashes from z = -260 to 250, clear of the end bars at 306. A length
    // of 110 or less gives none.
    for (float z = -length * 0.5f + 60.0f; z < length * 0.5f - 50.0f; z += 30.0f) {
        parts.push_back(part(Primitive::Box, {0, 0.11f, z}, {0.7f, 0.02f, 14.0f}, paint));
    }
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back(part(Primitive::Box, {side * (width * 0.5f - 1.0f), 0.11f, 0},
                             {0.5f, 0.02f, length - 4.0f}, paint));
        for (int i = 0; i < 6; ++i) {
            // Centres six bars on the axis: with a width of 34 they lie about 2.27, 6.8 and 11.33
            // to either side.
            const float x = (i - 2.5f) * (width / 7.5f);
            parts.push_back(part(Primitive::Box, {x, 0.11f, side * (length * 0.5f - 14.0f)},
                                 {1.6f, 0.02f, 18.0f}, paint));
        }
    }
    return gfx::buildModel(parts);
}

}  // namespace sky::demo
