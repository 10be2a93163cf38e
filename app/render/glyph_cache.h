// A baked glyph atlas kept on disk between runs, so a start does not recompute the distance
// fields. Files are named by a key made from everything the bake depends on; a file that is
// missing, from another key, or damaged in any way reads as absent and is baked again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sky::gfx {

/// Where rebuildable files go: $XDG_CACHE_HOME/skyport, else $HOME/.cache/skyport; empty
/// when neither variable is set (nothing is cached then).
std::filesystem::path userCacheDirectory();

/// 64-bit FNV-1a, continued from `seed`.
std::uint64_t hashBytes(std::span<const std::uint8_t> bytes,
                        std::uint64_t seed = 0xcbf29ce484222325ull);

struct CachedGlyph {
    std::uint32_t codepoint = 0;
    float advance = 0, xoff = 0, yoff = 0;
    std::int32_t w = 0, h = 0, ax = 0, ay = 0;
};

struct GlyphAtlasData {
    float ascent = 0, lineHeight = 0;
    std::int32_t width = 0, height = 0;
    std::vector<CachedGlyph> glyphs;
    std::vector<std::uint8_t> atlas;  ///< width * height bytes
};

/// Reads the atlas stored in `file` under `key`; false when it is missing, was made for
/// another key, or fails any check (size, bounds, checksum).
bool readGlyphCache(const std::filesystem::path& file, std::uint64_t key, GlyphAtlasData* out);
/// Writes through a temporary file renamed into place, so a reader never sees half a file;
/// false when it cannot (the caller carries on without a cache).
bool writeGlyphCache(const std::filesystem::path& file, std::uint64_t key,
                     const GlyphAtlasData& data);

}  // namespace sky::gfx
