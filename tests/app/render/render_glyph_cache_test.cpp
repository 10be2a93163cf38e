/*
 * Checks that a font read from the glyph cache equals one baked from the font file, and that a
 * damaged, foreign or unwritable cache costs a new bake but not the font. Each test has its own
 * cache folder, so the first full load() bakes and writes the file and the next one reads it;
 * fromCache() tells which happened. The last two tests cover fonts without atlas pixels, either
 * never made or dropped after loading, which must still measure text like a full font.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "app/render/font.h"
#include "app/render/glyph_cache.h"

namespace sky::gfx {
namespace {

const std::filesystem::path kFont =
    std::filesystem::path(SKY_ASSET_DIR) / "fonts" / "DejaVuSans.ttf";

// SetUp only removes the folder and does not create it, so the first full load() also has to make
// it. The process id and test name in the path keep parallel runs apart.
class GlyphCache : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("sky_glyph_cache_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A metrics-only load gets no cache directory. The check is EXPECT because gtest's ASSERT
    // macros need a function returning void; after a failure the caller gets the font as it is.
    Font load(bool metricsOnly = false) {
        Font f;
        std::string error;
        Font::LoadOptions options;
        options.metricsOnly = metricsOnly;
        if (!metricsOnly) options.cacheDirectory = dir_;
        EXPECT_TRUE(f.load(kFont, &error, options)) << error;
        return f;
    }
    /// The one cache file the font leaves behind.
    std::filesystem::path cacheFile() const {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) files.push_back(e.path());
        // More than one file would mean that loads of the same font do not agree on a name. With
        // none, the empty path returned makes the caller's own checks fail.
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::filesystem::path() : files.front();
    }
    std::filesystem::path dir_;
};

// Compares exactly, without a tolerance, because both fonts should hold the same stored numbers.
// The last string has two-byte and three-byte UTF-8 characters, so glyphs beyond ASCII are
// covered.
void expectSameFont(const Font& a, const Font& b) {
    EXPECT_EQ(a.atlasWidth(), b.atlasWidth());
    EXPECT_EQ(a.atlasHeight(), b.atlasHeight());
    // Compared inside EXPECT_TRUE so that a mismatch does not print the atlas contents.
    EXPECT_TRUE(a.atlas() == b.atlas());
    for (const char* text : {"Skyport", "WWW iii", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"}) {
        EXPECT_EQ(a.measure(text, 20), b.measure(text, 20)) << text;
        std::vector<Font::GlyphQuad> qa, qb;
        a.layout(text, 20, 5, 7, qa);
        b.layout(text, 20, 5, 7, qb);
        // Leaves only this helper, not the calling test, and keeps the loop below within both
        // vectors.
        ASSERT_EQ(qa.size(), qb.size()) << text;
        for (std::size_t i = 0; i < qa.size(); ++i) {
            EXPECT_EQ(qa[i].uv, qb[i].uv);
            EXPECT_EQ(qa[i].rect.x, qb[i].rect.x);
            EXPECT_EQ(qa[i].rect.w, qb[i].rect.w);
        }
    }
}

TEST_F(GlyphCache, SecondLoadReadsTheSameAtlasFromTheCache) {
    const Font baked = load();
    EXPECT_FALSE(baked.fromCache());
    ASSERT_TRUE(std::filesystem::exists(cacheFile()));
    const Font cached = load();
    EXPECT_TRUE(cached.fromCache());
    expectSameFont(baked, cached);
}

TEST_F(GlyphCache, DamagedCacheIsBakedAgainAndReplaced) {
    const Font reference = load();
    const std::filesystem::path file = cacheFile();
    std::vector<char> good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Guards the edits below: offset 20 and the middle byte must exist, and the middle must lie
    // well past the header.
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* what;
        std::vector<char> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut short", std::vector<char>(good.begin(), good.begin() + good.size() / 2)},
        {"text instead", std::vector<char>(64, 'x')},
    };
    std::vector<char> flipped = good;
    flipped[flipped.size() / 2] ^= 0x5a;  // one atlas byte
    cases.push_back({"one byte changed", flipped});
    std::vector<char> header = good;
    header[20] ^= 0x01;  // the ascent, just after the key
    cases.push_back({"header changed", header});
    // A sound file made under another key (another font file or bake): well formed, but not
    // this font's.
    const std::uint64_t key = std::stoull(file.stem().string().substr(7), nullptr, 16);
    GlyphAtlasData data;
    // The key was taken from the file name, as the hex digits after the first seven characters of
    // the stem. That this read succeeds shows it is the key stored in the file.
    ASSERT_TRUE(readGlyphCache(file, key, &data));
    const std::filesystem::path other = dir_ / "other.bin";
    // Same data, key off by one: the key is all that can make this file unfit.
    ASSERT_TRUE(writeGlyphCache(other, key + 1, data));
    {
        std::ifstream in(other, std::ios::binary);
        // These bytes are later written under the font's own file name, so the name fits and only
        // the key inside is wrong.
        cases.push_back({"another key", std::vector<char>(std::istreambuf_iterator<char>(in),
                                                           std::istreambuf_iterator<char>())});
    }
    std::filesystem::remove(other);
    for (const Case& c : cases) {
        {
            // Each round overwrites the good file left by the round before. The inner scope closes
            // the stream, so load() sees all the bytes.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        }
        const Font rebuilt = load();
        EXPECT_FALSE(rebuilt.fromCache()) << c.what;
        expectSameFont(reference, rebuilt);
        // The bad file was replaced: the next start reads it again.
        EXPECT_TRUE(load().fromCache()) << c.what;
    }
}

TEST_F(GlyphCache, UnwritableFolderStillLoadsTheFont) {
    {
        // A plain file in the folder's place blocks the cache for every user, root included, which
        // removing write permission would not.
        std::ofstream blocker(dir_.string() + "_file");
    }
    Font f;
    std::string error;
    Font::LoadOptions options;
    options.cacheDirectory = dir_.string() + "_file";  // a file, not a folder
    EXPECT_TRUE(f.load(kFont, &error, options)) << error;
    EXPECT_TRUE(f.loaded());
    EXPECT_FALSE(f.atlas().empty());
    // The blocker lies beside dir_, not in it, so TearDown would leave it behind.
    std::filesystem::remove(dir_.string() + "_file");
}

TEST_F(GlyphCache, MetricsOnlyMeasuresLikeTheFullFontWithoutAnAtlas) {
    const Font full = load();
    const Font metrics = load(true);
    EXPECT_TRUE(metrics.loaded());
    EXPECT_TRUE(metrics.atlas().empty());
    // The line break makes measure() handle more than one line, which the strings in
    // expectSameFont do not.
    for (const char* text : {"Skyport", "WWW iii\nab", "\xC3\xA9t\xC3\xA9"}) {
        EXPECT_EQ(full.measure(text, 24), metrics.measure(text, 24)) << text;
    }
    EXPECT_EQ(full.lineHeight(24), metrics.lineHeight(24));
}

TEST_F(GlyphCache, AFontLaysOutTheSameOnceItsPixelsAreUploadedAndDropped) {
    // After the upload the renderer drops the atlas pixels; the memory must go with them
    // (an emptied vector that kept its capacity would not free it), and measuring and laying
    // out text must not need them or the font file's bytes. Both load paths: bake and cache.
    for (const bool fromCache : {false, true}) {
        SCOPED_TRACE(fromCache ? "from the cache" : "baked");
        Font dropped = load();  // baked the first time (no cache file yet), then from it
        EXPECT_EQ(dropped.fromCache(), fromCache);
        // By now a cache file exists in both rounds, so the reference is a font that still has its
        // pixels.
        const Font reference = load();
        dropped.dropAtlasPixels();
        EXPECT_TRUE(dropped.atlas().empty());
        EXPECT_EQ(dropped.atlas().capacity(), 0u);
        for (const char* text : {"Skyport", "WWW iii\nab", "\xC3\xA9t\xC3\xA9"}) {
            EXPECT_EQ(dropped.measure(text, 24), reference.measure(text, 24)) << text;
            std::vector<Font::GlyphQuad> a, b;
            dropped.layout(text, 24, 3, 4, a);
            reference.layout(text, 24, 3, 4, b);
            ASSERT_EQ(a.size(), b.size()) << text;
            for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].uv, b[i].uv) << text;
        }
    }
}

}  // namespace
}  // namespace sky::gfx
