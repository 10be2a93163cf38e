/*
 * Checks how recorded UI draws become vertices and batches, and that the icons have visible
 * shapes. Each geometry test fills a UiList, passes it to buildUiGeometry with its fonts, icons
 * and scale, then inspects the batches and the bounds of their vertices. No graphics device is
 * involved, so positions can be compared as plain numbers. The icon test samples the shapes
 * directly, without an atlas.
 */
#include <gtest/gtest.h>

#include "app/render/icons.h"
#include "app/render/ui_geometry.h"

namespace sky::gfx {
namespace {

/// Bounds of a batch's vertices, in framebuffer pixels.
Rect extent(const UiGeometry& g, std::size_t batch) {
    // The bounds start inverted so that the first vertex replaces both. A batch with no vertices
    // would therefore come out with a negative size.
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
    // A quarter of the 100 wide image is 25, starting at x 10, or at 10 + 75 = 85 when reversed. A
    // quarter of its height of 50 is 12.5, and measured up from the bottom edge at 70 that starts
    // at 57.5.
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
    list.roundedRect({0, 0, 50, 50}, 8, glm::vec4(1.0f));
    list.roundedRect({0, 0, 60, 60}, 8, glm::vec4(1.0f));    // joins the first
    list.icon({0, 0, 20, 20}, Icon::Coin, glm::vec4(1.0f));  // a batch of its own
    list.roundedRect({0, 0, 5, 5}, 2, glm::vec4(1.0f));      // and a new shape batch
    // The clips span x 10 to 110 and y 10 to 110, then x 50 to 250 and y 0 to 40. Their overlap is
    // x 50 to 110 and y 10 to 40.
    list.pushClip({10, 10, 100, 100});
    list.pushClip({50, 0, 200, 40});                          // nested: narrows to the overlap
    list.roundedRect({0, 0, 300, 300}, 0, glm::vec4(1.0f));
    list.popClip();
    list.popClip();
    list.roundedRect({0, 0, 5, 5}, 0, glm::vec4(1.0f));
    UiGeometry g;
    buildUiGeometry(list, {nullptr, nullptr, &icons}, 2.0f, g);
    ASSERT_EQ(g.batches.size(), 5u);
    EXPECT_EQ(g.batches[0].texture, UiTexture::None);
    // Two quads of six vertices each, which shows that the second rectangle was merged.
    EXPECT_EQ(g.batches[0].count, 12u);
    EXPECT_EQ(g.batches[1].texture, UiTexture::Icons);
    EXPECT_EQ(g.batches[1].count, 6u);
    EXPECT_EQ(g.batches[2].texture, UiTexture::None);
    const Rect s = g.batches[3].scissor;
    EXPECT_FLOAT_EQ(s.x, 100.0f);  // (50, 10) to (110, 40) at scale 2
    EXPECT_FLOAT_EQ(s.y, 20.0f);
    EXPECT_FLOAT_EQ(s.w, 120.0f);
    EXPECT_FLOAT_EQ(s.h, 60.0f);
    // With both clips popped the scissor has zero width, which here stands for no clipping.
    EXPECT_EQ(g.batches[4].scissor.w, 0.0f);
    EXPECT_NEAR(extent(g, 4).w, 10.0f + 2 * 1.5f, 1e-3f);  // doubled, plus the edge padding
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
    // Comparing left edges with each other cancels the first glyph's bearing and any quad padding,
    // so only the shift from alignment remains: half the measured width for centred text, all of
    // it for right-aligned text.
    EXPECT_NEAR(lefts[0] - lefts[1], width * 0.5f, 0.01f);
    EXPECT_NEAR(lefts[0] - lefts[2], width, 0.01f);
}

TEST(RenderIcons, EveryIconHasInkAndTransparentMargins) {
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        const Icon icon = static_cast<Icon>(i);
        EXPECT_EQ(sampleIcon(icon, {0.99f, 0.99f}, 0.015f).y, 0.0f) << i;
        float ink = 0.0f;
        // About 18 steps per axis give some 324 samples, so a sum of 30 is roughly a tenth of them
        // at full coverage.
        for (float y = -0.9f; y < 0.9f; y += 0.1f) {
            for (float x = -0.9f; x < 0.9f; x += 0.1f) ink += sampleIcon(icon, {x, y}, 0.015f).y;
        }
        EXPECT_GT(ink, 30.0f) << i;  // at least a tenth of the cell is covered
    }
}

}  // namespace
}  // namespace sky::gfx
