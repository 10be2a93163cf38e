#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/render/icons.h"
#include "app/render/ui_geometry.h"

namespace sky::gfx {
namespace {

/// Bounds of a batch's vertices, in framebuffer pixels.
Rect extent(const UiGeometry& g, std::size_t batch) {
    const UiBatch& b = g.batches[batch];
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
        lo = glm::min(lo, g.vertices[i].position);
        hi = glm::max(hi, g.vertices[i].position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST(RenderUi, FillAmountsCropImagesFromTheRightSide) {
    struct Case {
        FillMode mode;
        bool reverse;
        Rect expected;
    } cases[] = {
        {FillMode::Horizontal, false, {10, 20, 25, 50}},
        {FillMode::Horizontal, true, {85, 20, 25, 50}},
        {FillMode::Vertical, false, {10, 57.5f, 100, 12.5f}},  // bars fill from the bottom
        {FillMode::Vertical, true, {10, 20, 100, 12.5f}},
        {FillMode::None, false, {10, 20, 100, 50}},
    };
    for (const Case& c : cases) {
        UiList list;
        list.image({10, 20, 100, 50}, {}, glm::vec4(1.0f), c.mode, 0.25f, c.reverse);
        UiGeometry g;
        buildUiGeometry(list, {}, 1.0f, g);
        ASSERT_EQ(g.batches.size(), 1u);
        const Rect r = extent(g, 0);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.w, c.expected.w, 1e-3f);
        EXPECT_NEAR(r.h, c.expected.h, 1e-3f);
    }
    UiList empty;
    empty.image({0, 0, 10, 10}, {}, glm::vec4(1.0f), FillMode::Radial, 0.0f);
    UiGeometry g;
    buildUiGeometry(empty, {}, 1.0f, g);
    EXPECT_TRUE(g.vertices.empty());  // nothing to show at 0 %
}

TEST(RenderUi, BatchesSplitOnTextureAndClipAndScaleForHighDpi) {
    IconAtlas icons = buildIconAtlas();
    UiList list;
    // Shapes and textured draws never share a batch, so shapes get the program without the
    // texture path.
    // (Small enough to stay whole: large shapes are cut in pieces, tested below.)
    list.roundedRect({0, 0, 20, 20}, 8, glm::vec4(1.0f));
    list.roundedRect({0, 0, 24, 24}, 8, glm::vec4(1.0f));    // joins the first
    list.icon({0, 0, 20, 20}, Icon::Coin, glm::vec4(1.0f));  // a batch of its own
    list.roundedRect({0, 0, 5, 5}, 2, glm::vec4(1.0f));      // and a new shape batch
    list.pushClip({10, 10, 100, 100});
    list.pushClip({50, 0, 200, 40});                          // nested: narrows to the overlap
    list.roundedRect({60, 0, 20, 20}, 0, glm::vec4(1.0f));
    list.popClip();
    list.popClip();
    list.roundedRect({0, 0, 5, 5}, 0, glm::vec4(1.0f));
    UiGeometry g;
    buildUiGeometry(list, {nullptr, nullptr, &icons}, 2.0f, g);
    ASSERT_EQ(g.batches.size(), 5u);
    EXPECT_EQ(g.batches[0].texture, UiTexture::None);
    EXPECT_EQ(g.batches[0].count, 12u);
    EXPECT_EQ(g.batches[1].texture, UiTexture::Icons);
    EXPECT_EQ(g.batches[1].count, 6u);
    EXPECT_EQ(g.batches[2].texture, UiTexture::None);
    const Rect s = g.batches[3].scissor;
    EXPECT_FLOAT_EQ(s.x, 100.0f);  // (50, 10) to (110, 40) at scale 2
    EXPECT_FLOAT_EQ(s.y, 20.0f);
    EXPECT_FLOAT_EQ(s.w, 120.0f);
    EXPECT_FLOAT_EQ(s.h, 60.0f);
    EXPECT_EQ(g.batches[4].scissor.w, 0.0f);
    EXPECT_NEAR(extent(g, 4).w, 10.0f + 2 * 1.5f, 1e-3f);  // doubled, plus the edge padding
}

/// Signed distance to the edge of a rounded box, as the interface's shader computes it.
float roundedBox(glm::vec2 p, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

TEST(RenderUi, LargeShapesDrawTheirInsideFlatAndTheRingAroundItWhole) {
    struct Case {
        Rect rect;
        float radius, outline, scale;
    } cases[] = {
        {{100, 50, 300, 80}, 20, 2, 1},   // a panel with an outline
        {{0, 0, 1280, 50}, 6, 2, 1},      // a banner across the window
        {{20, 30, 132, 132}, 66, 0, 1},   // a round button: the inside is a square
        {{10, 10, 90, 40}, 8, 3, 2},      // a high-density screen doubles everything
    };
    for (const Case& c : cases) {
        UiList list;
        list.panel(c.rect, c.radius, glm::vec4(1, 0, 0, 0.8f), glm::vec4(0, 0, 1, 0.6f),
                   c.outline, glm::vec4(1.0f));
        UiGeometry g;
        buildUiGeometry(list, {}, c.scale, g);
        ASSERT_EQ(g.batches.size(), 2u);
        ASSERT_TRUE(g.batches[0].flat);
        ASSERT_EQ(g.batches[0].count, 6u);
        EXPECT_FALSE(g.batches[1].flat);
        EXPECT_EQ(g.batches[1].count, 24u);  // above, below, left and right of it

        // The pieces cover the whole padded quad once: nothing of the shape is lost.
        const Rect whole = extent(g, 1);
        const float pad = 1.5f;
        EXPECT_NEAR(whole.w, c.rect.w * c.scale + 2 * pad, 1e-3f);
        EXPECT_NEAR(whole.h, c.rect.h * c.scale + 2 * pad, 1e-3f);
        float area = 0.0f;
        for (std::size_t v = 0; v < g.vertices.size(); v += 6) {
            const glm::vec2 d = g.vertices[v + 2].position - g.vertices[v].position;
            area += std::abs(d.x * d.y);
        }
        EXPECT_NEAR(area, whole.w * whole.h, whole.w * whole.h * 1e-5f);

        // Every corner of the flat piece lies where the shader would give the fill colour
        // alone: fully covered and clear of the outline and its anti-aliased edge.
        const float r = std::min(c.radius, std::min(c.rect.w, c.rect.h) * 0.5f) * c.scale;
        for (std::uint32_t v = 0; v < 6; ++v) {
            const UiVertex& x = g.vertices[g.batches[0].first + v];
            EXPECT_LE(roundedBox(x.local, x.halfSize, r), -(c.outline * c.scale + 0.5f));
            // Its values are those the whole quad interpolates there.
            const float t = (x.position.y - whole.y) / whole.h;
            const glm::vec4 expected = glm::mix(glm::vec4(1, 0, 0, 0.8f),
                                                glm::vec4(0, 0, 1, 0.6f), t);
            EXPECT_NEAR(x.colour.r, expected.r, 1e-4f);
            EXPECT_NEAR(x.colour.a, expected.a, 1e-4f);
        }
    }
    // Small shapes and thin bars are not worth a second draw.
    for (const Rect& r : {Rect{0, 0, 40, 40}, Rect{0, 0, 600, 6}}) {
        UiList list;
        list.roundedRect(r, 4, glm::vec4(1.0f));
        UiGeometry g;
        buildUiGeometry(list, {}, 1.0f, g);
        ASSERT_EQ(g.batches.size(), 1u);
        EXPECT_FALSE(g.batches[0].flat);
        EXPECT_EQ(g.batches[0].count, 6u);
    }
}

TEST(RenderUi, TextAlignsAroundItsAnchor) {
    Font font;
    std::string error;
    ASSERT_TRUE(font.load(std::filesystem::path(SKY_ASSET_DIR) / "fonts/DejaVuSans.ttf", &error))
        << error;
    const float width = font.measure("Hello", 30).x;
    float lefts[3];
    const TextAlign aligns[3] = {TextAlign::Left, TextAlign::Centre, TextAlign::Right};
    for (int i = 0; i < 3; ++i) {
        UiList list;
        list.text("Hello", 200, 50, 30, glm::vec4(1.0f), aligns[i]);
        UiGeometry g;
        buildUiGeometry(list, {&font, &font, nullptr}, 1.0f, g);
        ASSERT_EQ(g.batches.size(), 1u);
        EXPECT_EQ(g.batches[0].count, 5u * 6u);  // one quad per glyph
        lefts[i] = extent(g, 0).x;
    }
    EXPECT_NEAR(lefts[0] - lefts[1], width * 0.5f, 0.01f);
    EXPECT_NEAR(lefts[0] - lefts[2], width, 0.01f);
}

TEST(RenderIcons, EveryIconHasInkAndTransparentMargins) {
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        const Icon icon = static_cast<Icon>(i);
        EXPECT_EQ(sampleIcon(icon, {0.99f, 0.99f}, 0.015f).y, 0.0f) << i;
        float ink = 0.0f;
        for (float y = -0.9f; y < 0.9f; y += 0.1f) {
            for (float x = -0.9f; x < 0.9f; x += 0.1f) ink += sampleIcon(icon, {x, y}, 0.015f).y;
        }
        EXPECT_GT(ink, 30.0f) << i;  // at least a tenth of the cell is covered
    }
}

}  // namespace
}  // namespace sky::gfx
