/*
 * Checks that text measurement follows content, size and face, that absent or corrupt fonts are
 * reported rather than fatal, and that damaged UTF-8 still decodes. Measuring goes through a
 * Renderer on the null backend, while the font loader and the decoder are called directly. The
 * log's quiet and capture switches are shared state, so the test that sets them also resets them
 * at its end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/engine/log.h"
#include "app/render/font.h"
#include "app/render/render.h"

namespace sky::gfx {
namespace {

std::unique_ptr<Renderer> nullRenderer(const std::filesystem::path& fonts) {
    RendererConfig c;
    c.nullBackend = true;
    c.fontDirectory = fonts;
    return Renderer::create(c);
}

TEST(RenderText, MeasuresGrowWithTextAndScaleWithSize) {
    auto r = nullRenderer(std::filesystem::path(SKY_ASSET_DIR) / "fonts");
    ASSERT_TRUE(r->fontsLoaded());
    const glm::vec2 one = r->measureText("Skyport", 20);
    const glm::vec2 two = r->measureText("Skyport", 40);
    EXPECT_GT(one.x, 20.0f);
    EXPECT_NEAR(two.x, one.x * 2.0f, 0.01f);
    EXPECT_NEAR(two.y, one.y * 2.0f, 0.01f);
    EXPECT_GT(r->measureText("Skyport!", 20).x, one.x);
    // Both strings have three letters, so only differing glyph advances can separate them.
    EXPECT_GT(r->measureText("WWW", 20).x, r->measureText("iii", 20).x);
    EXPECT_GT(r->measureText("Skyport", 20, FontFace::Bold).x, one.x);
    EXPECT_EQ(r->measureText("", 20).x, 0.0f);

    const glm::vec2 lines = r->measureText("Skyport\nab", 20);
    EXPECT_NEAR(lines.x, one.x, 0.01f);     // the widest line
    EXPECT_NEAR(lines.y, one.y * 2, 0.01f); // two line heights
}

TEST(RenderText, MissingFontsAreReportedAndTextMeasuresZero) {
    log::setQuiet(true);
    log::startCapture();
    auto r = nullRenderer("no/such/fonts");
    EXPECT_FALSE(r->fontsLoaded());
    EXPECT_TRUE(log::capturedContains("no/such/fonts"));
    EXPECT_EQ(r->measureText("Skyport", 20), glm::vec2(0.0f));
    log::stopCapture();
    log::setQuiet(false);
}

TEST(RenderText, BrokenFontFileIsRefused) {
    const auto path = std::filesystem::temp_directory_path() / "sky_render_broken_font.ttf";
    {
        // The inner scope closes the stream, which flushes the text to disk before load opens the
        // path.
        std::ofstream out(path, std::ios::binary);
        out << "this is not a font file at all, just some text standing in for it";
    }
    Font f;
    std::string error;
    EXPECT_FALSE(f.load(path, &error));
    EXPECT_FALSE(f.loaded());
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    std::filesystem::remove(path);
}

TEST(RenderText, Utf8DecodingSurvivesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> codepoints;
    } cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},          // été
        {"\xE2\x82\xAC", {0x20AC}},                        // euro sign
        {"\xC3", {0xFFFD}},                                // cut short
        {"\xFF" "a", {0xFFFD, 'a'}},                       // invalid lead byte
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},           // bad continuation
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        // The decoder moves i on itself and must consume at least one byte even on bad input, or
        // this loop would not end. In E2 28 A1 only E2 is consumed first, so 28 still reads as '('
        // and the stray A1 gives a second FFFD.
        for (std::size_t i = 0; i < c.text.size();) got.push_back(decodeUtf8(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

}  // namespace
}  // namespace sky::gfx
