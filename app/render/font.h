// A TrueType font baked once into a signed-distance atlas, so one bitmap draws sharp text at
// any size. Works without GL: measuring and layout are plain CPU work.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/render/glyph_cache.h"
#include "app/render/ui_list.h"

namespace sky::gfx {

class Font {
public:
    static constexpr float kBakeSize = 48.0f;  ///< em size the atlas is baked at, pixels
    static constexpr int kPadding = 6;         ///< distance range around each glyph, pixels

    struct LoadOptions {
        /// Advances and line height only, no atlas: enough to measure and lay out text where
        /// nothing is drawn (the headless game), at a small share of the cost.
        bool metricsOnly = false;
        /// Folder for the baked atlas (see glyph_cache.h); empty: always bake.
        std::filesystem::path cacheDirectory;
    };
    /// Reads and bakes the font, or takes the atlas from the cache when one was baked from
    /// the same file before; false with *error set when the file is missing or broken.
    bool load(const std::filesystem::path& path, std::string* error);
    bool load(const std::filesystem::path& path, std::string* error, const LoadOptions& options);
    /// Text can be measured (and, when the atlas is there, drawn).
    bool loaded() const { return loaded_; }
    /// The atlas came from the cache rather than a fresh bake (for tests and the log).
    bool fromCache() const { return fromCache_; }

    struct GlyphQuad {
        Rect rect;    ///< window pixels
        glm::vec4 uv; ///< u0, v0, u1, v1 in the atlas
    };
    /// Lays out text whose first line's top is at y, starting at x (newlines start new lines).
    void layout(std::string_view text, float size, float x, float y,
                std::vector<GlyphQuad>& out) const;
    /// Width of the widest line and the height of all lines, in pixels.
    glm::vec2 measure(std::string_view text, float size) const;
    float lineHeight(float size) const;

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    /// One byte per texel: 128 on the outline, more inside.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    /// Frees the atlas' pixels once they are on the GPU; layout and measuring still work.
    void dropAtlasPixels() { decltype(atlas_)().swap(atlas_); }  // frees the capacity too

private:
    struct Glyph {
        float advance = 0;  ///< at the bake size
        float xoff = 0, yoff = 0;
        int w = 0, h = 0;
        int ax = 0, ay = 0;  ///< atlas position
    };
    const Glyph* glyph(std::uint32_t codepoint) const;
    bool bake(bool metricsOnly, GlyphAtlasData* out, std::string* error) const;
    bool adopt(GlyphAtlasData&& data, std::string* error);
    std::uint64_t cacheKey() const;

    std::vector<unsigned char> file_;
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    float ascent_ = 0, lineHeight_ = 0;  ///< at the bake size
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    bool loaded_ = false, fromCache_ = false;
};

/// Next code point of a UTF-8 string (U+FFFD for broken bytes); advances `i`.
std::uint32_t decodeUtf8(std::string_view s, std::size_t& i);

}  // namespace sky::gfx
