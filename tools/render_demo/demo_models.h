// Coloured-primitive models of the demo scene.
#pragma once

#include "app/render/render.h"

namespace sky::demo {

gfx::MeshData makeAeroplane();
gfx::MeshData makePineTree();
gfx::MeshData makeRoundTree();
gfx::MeshData makeTerminal();
gfx::MeshData makeTower();
gfx::MeshData makeHouse(const glm::vec4& wall, const glm::vec4& roof);
gfx::MeshData makeRunway(float length, float width);

}  // namespace sky::demo
