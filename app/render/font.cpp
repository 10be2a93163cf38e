/*
 * Turns a TrueType file into an atlas of signed distance fields with glyph metrics, and lays out
 * UTF-8 text as textured quads from it. load() gets a GlyphAtlasData either from a cache file or
 * from bake(), and both routes end in adopt(), which fills the glyph table and marks the font
 * loaded. The font's bytes are needed only for the cache key and the bake, so they are dropped
 * once both are done. Metrics are stored at kBakeSize; layout() and measure() scale them to the
 * requested size and step through the text with the same decoder and glyph fallback.
 */
#include "app/render/font.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sky::gfx {
namespace {

/// Code points baked into every atlas: ASCII, Latin-1 and a few symbols the menus use.
std::vector<std::uint32_t> bakedCodepoints() {
    std::vector<std::uint32_t> cps;
    for (std::uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    // U+FFFD belongs here because decodeUtf8() returns it for malformed input and glyph() tries it
    // first for a character the font lacks.
    for (std::uint32_t c : {0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2191u, 0x2192u, 0x2193u,
                            0x2713u, 0x2605u, 0xFFFDu}) {
        cps.push_back(c);
    }
    return cps;
}

}  // namespace

// Decodes the character at i and moves i past it. The caller must pass i < s.size(), as the first
// byte is read unchecked. Malformed input gives U+FFFD and moves on by one byte, so a loop over
// the text still reaches its end.
std::uint32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // The lead byte's high bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A
    // stray continuation byte matches none and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Also catches a sequence cut short by the end of the text, so the loop below stays in range.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. For E2 82 AC, cp starts as 2, becomes 0x82 and ends as 0x20AC.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool Font::load(const std::filesystem::path& path, std::string* error) {
    return load(path, error, LoadOptions{});
}

bool Font::load(const std::filesystem::path& path, std::string* error,
                const LoadOptions& options) {
    // The old state is cleared before anything can fail, so a failed reload leaves the font
    // unloaded instead of showing the previous glyphs.
    loaded_ = fromCache_ = false;
    glyphs_.clear();
    atlas_.clear();
    atlasWidth_ = atlasHeight_ = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "font file " + path.string() + " cannot be opened";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg() gives -1 on failure, which becomes an empty buffer here.
    file_.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!file_.empty()) in.read(reinterpret_cast<char*>(file_.data()), size);
    if (!in) file_.clear();  // read as "not a TrueType font" below
    // A metrics-only bake has no atlas, and the cache key does not record that mode, so storing
    // one would hand later full loads a file without pixels.
    const bool cached = !options.metricsOnly && !options.cacheDirectory.empty();
    std::filesystem::path cacheFile;
    GlyphAtlasData data;
    if (cached) {
        char name[40];
        std::snprintf(name, sizeof name, "glyphs-%016llx.bin",
                      static_cast<unsigned long long>(cacheKey()));
        cacheFile = options.cacheDirectory / name;
        // A damaged or foreign file simply bakes again (and is replaced below).
        if (readGlyphCache(cacheFile, cacheKey(), &data) && adopt(std::move(data), error)) {
            fromCache_ = true;
            // The font's bytes only bake the atlas and key its cache. (Assigning {} would
            // keep the capacity: it is the initializer-list assignment.)
            std::vector<unsigned char>().swap(file_);
            return true;
        }
    }
    if (!bake(options.metricsOnly, &data, error)) {
        *error = "font file " + path.string() + ": " + *error;
        file_.clear();
        return false;
    }
    // This has to come before the next two steps: the key hashes file_, which is freed next, and
    // adopt() moves the atlas out of data.
    if (cached) writeGlyphCache(cacheFile, cacheKey(), data);
    std::vector<unsigned char>().swap(file_);
    if (!adopt(std::move(data), error)) {
        *error = "font file " + path.string() + ": " + *error;
        return false;
    }
    return true;
}

std::uint64_t Font::cacheKey() const {
    // Everything the bake depends on: the font's bytes, the bake parameters, the code points
    // and the layout of the stored data.
    struct Parameters {
        // Raise this when the stored layout or the way glyphs are baked changes, so that older
        // cache files get a different key.
        std::uint32_t version = 1;
        float bakeSize = kBakeSize;
        std::int32_t padding = kPadding;
        // Must be kept equal to kSide in bake(). The four members are four bytes each, so the
        // struct has no padding bytes that would make its hash vary.
        std::int32_t atlasSide = 1024;
    } parameters;
    const std::vector<std::uint32_t> cps = bakedCodepoints();
    // Each hash is fed into the next, so a change in the parameters, the code points or the font's
    // bytes changes the final key.
    std::uint64_t h = hashBytes({reinterpret_cast<const std::uint8_t*>(&parameters),
                                 sizeof parameters});
    h = hashBytes({reinterpret_cast<const std::uint8_t*>(cps.data()),
                   cps.size() * sizeof(std::uint32_t)}, h);
    return hashBytes(file_, h);
}

bool Font::adopt(GlyphAtlasData&& data, std::string* error) {
    glyphs_.clear();
    for (const CachedGlyph& c : data.glyphs) {
        Glyph& g = glyphs_[c.codepoint];
        g.advance = c.advance;
        g.xoff = c.xoff;
        g.yoff = c.yoff;
        g.w = c.w;
        g.h = c.h;
        g.ax = c.ax;
        g.ay = c.ay;
    }
    // '?' is the last fallback in glyph(), so requiring it means a loaded font has a glyph for
    // every code point asked for. On failure loaded_ stays false, as load() set it.
    if (glyphs_.count('?') == 0) {
        glyphs_.clear();
        *error = "font lacks basic Latin glyphs";
        return false;
    }
    ascent_ = data.ascent;
    lineHeight_ = data.lineHeight;
    atlasWidth_ = data.width;
    atlasHeight_ = data.height;
    atlas_ = std::move(data.atlas);
    loaded_ = true;
    return true;
}

bool Font::bake(bool metricsOnly, GlyphAtlasData* out, std::string* error) const {
    stbtt_fontinfo info;
    const int offset = file_.empty() ? -1 : stbtt_GetFontOffsetForIndex(file_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, file_.data(), offset)) {
        *error = "not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    out->ascent = ascent * scale;
    // stb_truetype gives the descent as a negative number below the baseline, so subtracting it
    // adds: 1900 - (-500) + 0 is 2400 font units before scaling.
    out->lineHeight = (ascent - descent + gap) * scale;

    // The distance fields are the slow part of start-up (each is computed against every
    // edge of its outline), so they are made on all cores; packing then runs in code-point
    // order, so the atlas is the same whatever the thread count.
    struct Baked {
        CachedGlyph glyph;
        unsigned char* sdf = nullptr;
    };
    std::vector<Baked> baked;
    for (std::uint32_t cp : bakedCodepoints()) {
        // Index 0 is the font's missing-glyph shape. Skipping such code points lets glyph() choose
        // the fallback instead; the space is kept in any case for its advance.
        if (cp != 32 && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
        baked.push_back({{cp}, nullptr});
    }
    // Workers draw indices from this counter, so each entry is written by one thread. The vector
    // is complete before they start and does not grow meanwhile, which keeps their references
    // valid.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < baked.size(); i = next++) {
            Baked& b = baked[i];
            const int cp = static_cast<int>(b.glyph.codepoint);
            int adv = 0, lsb = 0, xo = 0, yo = 0;
            stbtt_GetCodepointHMetrics(&info, cp, &adv, &lsb);
            b.glyph.advance = adv * scale;
            if (metricsOnly) continue;
            // The field is 128 on the outline and falls by 128 / kPadding per pixel, reaching 0 at
            // kPadding pixels outside. The result is null for a glyph without an outline, such as
            // the space.
            b.sdf = stbtt_GetCodepointSDF(&info, scale, cp, kPadding, 128, 128.0f / kPadding,
                                          &b.glyph.w, &b.glyph.h, &xo, &yo);
            b.glyph.xoff = static_cast<float>(xo);
            b.glyph.yoff = static_cast<float>(yo);
        }
    };
#ifdef __EMSCRIPTEN__
    // The browser build runs without shared-memory threads: the main thread bakes them all.
    work();
#else
    if (metricsOnly) {
        work();
    } else {
        // hardware_concurrency() may return 0, so it is raised to at least 1. The calling thread
        // works too: 8 cores mean 7 helpers.
        const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
        const unsigned helpers = cores - 1;
        // The jthreads join when this block ends, so every field is finished before packing reads
        // it.
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < helpers; ++t) pool.emplace_back(work);
        work();
    }
#endif

    constexpr int kSide = 1024;
    std::vector<std::uint8_t> atlas;
    if (!metricsOnly) atlas.assign(static_cast<std::size_t>(kSide) * kSide, 0);
    // Glyphs fill rows from left to right, and a row is as high as its tallest glyph. The
    // one-pixel gaps keep filtered sampling from picking up a neighbour. With penX at 1000, a
    // glyph 40 wide needs 1041 > 1024 and starts a new row.
    int penX = 1, penY = 1, shelf = 0;
    bool overflow = false;
    for (Baked& b : baked) {
        CachedGlyph& g = b.glyph;
        // After an overflow the loop still runs to the end, without placing anything, so that the
        // remaining fields are freed below.
        if (b.sdf && !overflow) {
            if (penX + g.w + 1 > kSide) {
                penX = 1;
                penY += shelf + 1;
                shelf = 0;
            }
            if (penY + g.h + 1 > kSide) {
                overflow = true;
            } else {
                for (int row = 0; row < g.h; ++row) {
                    std::copy_n(b.sdf + row * g.w, g.w, atlas.begin() + (penY + row) * kSide + penX);
                }
                g.ax = penX;
                g.ay = penY;
                penX += g.w + 1;
                shelf = std::max(shelf, g.h);
            }
        }
        // Zero size marks a glyph that only moves the pen: layout() emits no quad for it. In a
        // metrics-only bake this holds for every glyph.
        if (!b.sdf) g.w = g.h = 0;
        if (b.sdf) stbtt_FreeSDF(b.sdf, nullptr);
        out->glyphs.push_back(g);
    }
    if (overflow) {
        *error = "glyph atlas overflow";
        return false;
    }
    if (!metricsOnly) {
        // The atlas is cut to the rows the glyphs use.
        out->width = kSide;
        out->height = penY + shelf + 1;
        atlas.resize(static_cast<std::size_t>(kSide) * out->height);
    }
    out->atlas = std::move(atlas);
    return true;
}

// Tries the code point, then U+FFFD, then '?'. Null is left for a font with no glyphs loaded.
const Font::Glyph* Font::glyph(std::uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) it = glyphs_.find(0xFFFD);
    if (it == glyphs_.end()) it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

void Font::layout(std::string_view text, float size, float x, float y,
                  std::vector<GlyphQuad>& out) const {
    if (!loaded()) return;
    const float s = size / kBakeSize;
    // y is the top of the first line, so the baseline lies one scaled ascent below it; y grows
    // downwards.
    float penX = x, baseline = y + ascent_ * s;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = decodeUtf8(text, i);
        if (cp == '\n') {
            penX = x;
            baseline += lineHeight_ * s;
            continue;
        }
        const Glyph* g = glyph(cp);
        if (!g) continue;
        if (g->w > 0) {
            GlyphQuad q;
            q.rect = {penX + g->xoff * s, baseline + g->yoff * s, g->w * s, g->h * s};
            // Reached only for glyphs with pixels, so a metrics-only font never divides by its
            // atlas size here.
            const float iw = 1.0f / atlasWidth_, ih = 1.0f / atlasHeight_;
            // uv holds two corners (left, top, right, bottom), while rect above holds a corner and
            // a size.
            q.uv = {g->ax * iw, g->ay * ih, (g->ax + g->w) * iw, (g->ay + g->h) * ih};
            out.push_back(q);
        }
        penX += g->advance * s;
    }
}

// Gives the widest line and the height of all lines, with the same advances as layout() so that
// both agree. Empty text still measures one line high, and a trailing newline adds another.
glm::vec2 Font::measure(std::string_view text, float size) const {
    if (!loaded() || size <= 0.0f) return {0.0f, 0.0f};
    const float s = size / kBakeSize;
    float width = 0.0f, line = 0.0f;
    int lines = 1;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = decodeUtf8(text, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        if (const Glyph* g = glyph(cp)) line += g->advance * s;
    }
    // The last line has no newline to fold it into width, so it is compared here.
    return {std::max(width, line), lines * lineHeight_ * s};
}

float Font::lineHeight(float size) const { return lineHeight_ * size / kBakeSize; }

}  // namespace sky::gfx
