// Unit-sized primitive meshes centred on the origin.
#pragma once

#include <cstdint>

#include "app/render/mesh_data.h"

namespace sky::gfx {

enum class Primitive : std::uint8_t { Box, Sphere, Cylinder, Cone, Capsule, Torus, Plane };

/// 1 x 1 x 1 box, flat faces.
MeshData makeBox();
/// Sphere of radius 0.5.
MeshData makeSphere(int segments = 24, int rings = 16);
/// Cylinder of radius 0.5 and height 1 along y, with caps.
MeshData makeCylinder(int segments = 24);
/// Cone of base radius 0.5 and height 1 along y, tip up, with a base cap.
MeshData makeCone(int segments = 24);
/// Capsule of radius 0.5 and total height 2 along y.
MeshData makeCapsule(int segments = 24, int rings = 8);
/// Torus around y: ring radius 0.5, tube radius `tube`.
MeshData makeTorus(float tube = 0.15f, int segments = 32, int sides = 12);
/// 1 x 1 plane in x-z facing +y, split into cells x cells quads.
MeshData makePlane(int cells = 1);
/// Default-resolution primitive.
MeshData makePrimitive(Primitive kind);

}  // namespace sky::gfx
