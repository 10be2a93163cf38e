// Turns an interface draw list into one vertex stream plus batches that share a texture and a
// clip rectangle. Pure CPU work, so the layout can be tested without GL.
#pragma once

#include <cstdint>
#include <vector>

#include "app/render/font.h"
#include "app/render/handles.h"
#include "app/render/icons.h"
#include "app/render/ui_list.h"

namespace sky::gfx {

/// What a fragment does with its quad.
enum class UiShape : int { RoundedRect = 0, Image = 1, Text = 2, RadialImage = 3 };

struct UiVertex {
    glm::vec2 position;     ///< framebuffer pixels, top-left origin
    glm::vec2 uv;
    glm::vec4 colour;
    glm::vec2 local;        ///< pixels from the rectangle's centre
    glm::vec2 halfSize;     ///< of the rectangle, pixels
    glm::vec4 shape;        ///< radius, outline width, UiShape, radial fill amount (< 0 reversed)
    glm::vec4 outline;      ///< outline colour
};

enum class UiTexture : std::uint8_t { None, Image, FontRegular, FontBold, Icons };

struct UiBatch {
    UiTexture texture = UiTexture::None;
    TextureHandle image;
    Rect scissor;             ///< framebuffer pixels; w or h 0: none
    std::uint32_t first = 0;  ///< first vertex
    std::uint32_t count = 0;
    bool radial = false;      ///< holds a radially filled image (needs the costlier shader)
};

struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    void clear() {
        vertices.clear();
        batches.clear();
    }
};

struct UiResources {
    const Font* regular = nullptr;
    const Font* bold = nullptr;
    const IconAtlas* icons = nullptr;
};

/// Appends the list's geometry, scaling window pixels by `scale`.
void buildUiGeometry(const UiList& list, const UiResources& res, float scale, UiGeometry& out);

}  // namespace sky::gfx
