// Interface icons drawn from distance functions into one RGBA atlas at start-up: white shapes
// with grey shading that the draw colour tints (a gold tint makes the coin).
#pragma once

#include <cstdint>
#include <vector>

#include "app/render/ui_list.h"

namespace sky::gfx {

struct IconAtlas {
    static constexpr int kCell = 128;
    static constexpr int kColumns = 5;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    /// u0, v0, u1, v1 of an icon's cell.
    glm::vec4 uv(Icon icon) const;
};

/// Rasterises every icon.
IconAtlas buildIconAtlas();

/// Shade (grey level) and coverage of an icon at p in [-1, 1]^2 (y down); `pixel` is the size
/// of one texel in those units, used for anti-aliasing.
glm::vec2 sampleIcon(Icon icon, glm::vec2 p, float pixel);

}  // namespace sky::gfx
