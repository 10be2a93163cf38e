// Unit primitives with outward normals and counter-clockwise front faces.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "app/render/primitives.h"

namespace sky::gfx {
namespace {

// Builds unit-sized meshes by sampling a surface in rows and columns and joining the samples into
// triangles. The plane and the curved surfaces share addGrid, flat ends come from addCap, and the
// box lays out its own quads. Round shapes repeat their first column at the end, so the grid
// closes without wrapping indices. The bounds are computed last, in finish, once the positions are
// complete.
constexpr float kPi = glm::pi<float>();

void addVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n) {
    // Callers may pass a normal of any length except zero; the cone relies on this.
    m.vertices.push_back(Vertex{p, glm::normalize(n), glm::vec4(1.0f)});
}

/// Triangles over a grid of rows x cols vertices starting at `base`. Rows run "down" and
/// columns run "around" so that (down x around) points inward; `flip` swaps the winding.
void addGrid(MeshData& m, std::uint32_t base, int rows, int cols, bool flip) {
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j + 1 < cols; ++j) {
            // Vertices lie row by row, so the one below is cols further on. With base 0 and 25
            // columns the first cell has a = 0, b = 25, c = 26, d = 1 and gives the triangles
            // 0-1-25 and 1-26-25.
            const std::uint32_t a = base + i * cols + j;
            const std::uint32_t b = a + cols;
            const std::uint32_t c = b + 1;
            const std::uint32_t d = a + 1;
            if (!flip) {
                m.indices.insert(m.indices.end(), {a, d, b, d, c, b});
            } else {
                m.indices.insert(m.indices.end(), {a, b, d, d, b, c});
            }
        }
    }
}

/// A disc cap at height y facing up (+y) or down.
void addCap(MeshData& m, float y, float radius, int segments, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    // The rim needs vertices of its own: its normal runs along y, while the side's vertices at the
    // same places point outwards.
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    addVertex(m, {0.0f, y, 0.0f}, n);
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * kPi * j / segments;
        addVertex(m, {radius * std::cos(phi), y, radius * std::sin(phi)}, n);
    }
    for (int j = 0; j < segments; ++j) {
        const std::uint32_t p0 = centre + 1 + j;
        const std::uint32_t p1 = p0 + 1;
        if (up) {
            // Growing phi turns from +x towards +z, which is clockwise seen from above, so the
            // upward cap takes p1 before p0.
            m.indices.insert(m.indices.end(), {centre, p1, p0});
        } else {
            m.indices.insert(m.indices.end(), {centre, p0, p1});
        }
    }
}

MeshData finish(MeshData m) {
    m.computeBounds();
    return m;
}

}  // namespace

MeshData makeBox() {
    struct Face {
        glm::vec3 n, u, v;
    };
    // In each row u cross v equals n, which makes the corners below run counter-clockwise seen
    // from outside. Any change to the axes must keep this.
    static const Face kFaces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    MeshData m;
    for (const Face& f : kFaces) {
        // Faces don't share corners, so each keeps one flat normal: 24 vertices and 36 indices in
        // all.
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        const glm::vec3 c = f.n * 0.5f, u = f.u * 0.5f, v = f.v * 0.5f;
        addVertex(m, c - u - v, f.n);
        addVertex(m, c + u - v, f.n);
        addVertex(m, c + u + v, f.n);
        addVertex(m, c - u + v, f.n);
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return finish(std::move(m));
}

MeshData makeSphere(int segments, int rings) {
    MeshData m;
    for (int i = 0; i <= rings; ++i) {
        // Row 0 is the top pole and the last row the bottom one. A pole row repeats a single
        // point, so one triangle of each cell touching it has practically no area.
        const float theta = kPi * i / rings;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * j / segments;
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            addVertex(m, n * 0.5f, n);
        }
    }
    addGrid(m, 0, rings + 1, segments + 1, false);
    return finish(std::move(m));
}

MeshData makeCylinder(int segments) {
    MeshData m;
    for (int i = 0; i < 2; ++i) {
        const float y = i == 0 ? 0.5f : -0.5f;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * j / segments;
            const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
            addVertex(m, {0.5f * n.x, y, 0.5f * n.z}, n);
        }
    }
    addGrid(m, 0, 2, segments + 1, false);
    addCap(m, 0.5f, 0.5f, segments, true);
    addCap(m, -0.5f, 0.5f, segments, false);
    return finish(std::move(m));
}

MeshData makeCone(int segments) {
    MeshData m;
    // The tip is repeated per column so each side facet keeps its own normal direction.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * j / segments;
            // The radius grows by 0.5 over a drop of 1, so the normal rises 0.5 per unit outwards:
            // its dot product with the slant (0.5, -1) is 0.5 - 0.5 = 0.
            const glm::vec3 n(std::cos(phi) * 1.0f, 0.5f, std::sin(phi) * 1.0f);
            const glm::vec3 p = i == 0 ? glm::vec3(0.0f, 0.5f, 0.0f)
                                       : glm::vec3(0.5f * std::cos(phi), -0.5f,
                                                   0.5f * std::sin(phi));
            addVertex(m, p, n);
        }
    }
    addGrid(m, 0, 2, segments + 1, false);
    addCap(m, -0.5f, 0.5f, segments, false);
    return finish(std::move(m));
}

MeshData makeCapsule(int segments, int rings) {
    MeshData m;
    for (int half = 0; half < 2; ++half) {
        const float offset = half == 0 ? 0.5f : -0.5f;
        for (int i = 0; i <= rings; ++i) {
            // The equator row occurs twice, at y = 0.5 and y = -0.5, and the band between the two
            // forms the straight side. With 8 rings that is 18 rows: 8 bands per dome and one for
            // the side. Without the cast, i / rings would be an integer division.
            const float theta = 0.5f * kPi * (half + static_cast<float>(i) / rings);
            for (int j = 0; j <= segments; ++j) {
                const float phi = 2.0f * kPi * j / segments;
                const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                                  std::sin(theta) * std::sin(phi));
                addVertex(m, n * 0.5f + glm::vec3(0.0f, offset, 0.0f), n);
            }
        }
    }
    addGrid(m, 0, 2 * (rings + 1), segments + 1, false);
    return finish(std::move(m));
}

MeshData makeTorus(float tube, int segments, int sides) {
    MeshData m;
    for (int i = 0; i <= sides; ++i) {
        // The angle runs backwards so that rows go down on the outer rim, as addGrid expects. The
        // winding holds while tube is below the ring radius of 0.5; beyond it the inner side
        // crosses the axis.
        const float v = -2.0f * kPi * i / sides;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * j / segments;
            const glm::vec3 n(std::cos(v) * std::cos(phi), std::sin(v),
                              std::cos(v) * std::sin(phi));
            const glm::vec3 centre(0.5f * std::cos(phi), 0.0f, 0.5f * std::sin(phi));
            addVertex(m, centre + n * tube, n);
        }
    }
    addGrid(m, 0, sides + 1, segments + 1, false);
    return finish(std::move(m));
}

MeshData makePlane(int cells) {
    MeshData m;
    cells = cells < 1 ? 1 : cells;
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            const float x = -0.5f + static_cast<float>(j) / cells;
            const float z = -0.5f + static_cast<float>(i) / cells;
            addVertex(m, {x, 0.0f, z}, {0.0f, 1.0f, 0.0f});
        }
    }
    // Rows run along +z and columns along +x, and z cross x points up, out of the front face, so
    // the winding has to be flipped.
    addGrid(m, 0, cells + 1, cells + 1, true);
    return finish(std::move(m));
}

MeshData makePrimitive(Primitive kind) {
    switch (kind) {
        case Primitive::Box: return makeBox();
        case Primitive::Sphere: return makeSphere();
        case Primitive::Cylinder: return makeCylinder();
        case Primitive::Cone: return makeCone();
        case Primitive::Capsule: return makeCapsule();
        case Primitive::Torus: return makeTorus();
        case Primitive::Plane: return makePlane();
    }
    // Reached only by a value outside the enumerators.
    return makeBox();
}

}  // namespace sky::gfx
