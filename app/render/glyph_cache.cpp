/*
 * Keeps a baked glyph atlas as one flat binary file and hands it back only if it is intact and was
 * made for the same key. Writing gathers the magic, format, key, metrics, glyph records and texels
 * in memory, appends a hash of those bytes, then renames a finished temporary into place. Reading
 * tests the hash first and takes the fields in that same order, so the two functions must change
 * together. Failures come back as false, and the reader's output is then left untouched.
 */
#include "app/render/glyph_cache.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace sky::gfx {
namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'G', 'L', 'Y', 'P', 'H'};
// Raise this when the order or size of the stored fields changes: an old file under the same key
// still passes the checksum and would otherwise be read in the wrong layout.
constexpr std::uint32_t kFormat = 1;
constexpr std::int32_t kMaxSide = 4096;
constexpr std::uint32_t kMaxGlyphs = 65536;

/// Appends and reads plain little-endian-as-stored values; the file is only ever read back
/// on the machine that wrote it (a mismatch fails the checks and is baked again).
struct Writer {
    std::vector<std::uint8_t> bytes;
    template <typename T>
    void put(const T& v) {
        const std::size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &v, sizeof(T));
    }
};

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    template <typename T>
    bool get(T* v) {
        // Compares what is left instead of computing at + sizeof(T), which relies on at never
        // passing the end; a failed read leaves both at and *v alone.
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

bool glyphFits(const CachedGlyph& g, const GlyphAtlasData& d) {
    // The rectangle may touch the atlas edge but not cross it: with a width of 512, ax 500 takes w
    // 12 and refuses w 13. Empty glyphs with w = h = 0 pass.
    if (g.w < 0 || g.h < 0 || g.ax < 0 || g.ay < 0) return false;
    return g.ax + g.w <= d.width && g.ay + g.h <= d.height;
}

}  // namespace

std::filesystem::path userCacheDirectory() {
    // A relative or empty XDG_CACHE_HOME counts as unset and falls through to HOME.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "skyport";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".cache" / "skyport";
    }
    return {};
}

// Continuing through seed equals hashing the joined bytes when the earlier span's length is a
// multiple of 8; otherwise the eight-byte words fall in different places.
std::uint64_t hashBytes(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
    // FNV-1a's step taken eight bytes at a time: every start hashes both font files and both
    // cache files (3.5 MB), which byte by byte was a measurable part of a start. Each step is
    // a bijection of the state, so any one changed word changes the result.
    std::uint64_t h = seed;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        h ^= word;
        h *= 0x100000001b3ull;
        // Multiplication carries changes only towards higher bits, so the shift folds high bits
        // back down for the next round.
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) {
        h ^= bytes[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

bool readGlyphCache(const std::filesystem::path& file, std::uint64_t key, GlyphAtlasData* out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1 and is caught here too; the 64 MiB cap comes before the allocation
    // it limits.
    if (size <= 0 || size > (std::streamoff{64} << 20)) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    // Keeps the subtraction for body from wrapping and makes sure the magic lies wholly inside the
    // body.
    if (bytes.size() < sizeof(kMagic) + sizeof(std::uint64_t)) return false;
    // The checksum at the end covers everything before it.
    const std::size_t body = bytes.size() - sizeof(std::uint64_t);
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + body, sizeof sum);
    if (hashBytes({bytes.data(), body}) != sum) return false;
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;

    Reader r{{bytes.data(), body}, sizeof kMagic};
    std::uint32_t format = 0, count = 0;
    std::uint64_t storedKey = 0;
    GlyphAtlasData d;
    if (!r.get(&format) || format != kFormat || !r.get(&storedKey) || storedKey != key) {
        return false;
    }
    if (!r.get(&d.ascent) || !r.get(&d.lineHeight) || !r.get(&d.width) || !r.get(&d.height) ||
        !r.get(&count)) {
        return false;
    }
    // These limits must hold before the resize and the texel product below: they cap the records
    // at 65536 and the atlas at 4096 * 4096 = 16777216 bytes.
    if (d.width <= 0 || d.height <= 0 || d.width > kMaxSide || d.height > kMaxSide ||
        count == 0 || count > kMaxGlyphs) {
        return false;
    }
    d.glyphs.resize(count);
    for (CachedGlyph& g : d.glyphs) {
        if (!r.get(&g.codepoint) || !r.get(&g.advance) || !r.get(&g.xoff) || !r.get(&g.yoff) ||
            !r.get(&g.w) || !r.get(&g.h) || !r.get(&g.ax) || !r.get(&g.ay) || !glyphFits(g, d)) {
            return false;
        }
    }
    const std::size_t texels = static_cast<std::size_t>(d.width) * d.height;
    // The texels must fill the rest of the body exactly, so both a short atlas and stray extra
    // bytes are refused.
    if (body - r.at != texels) return false;
    d.atlas.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(body));
    *out = std::move(d);
    return true;
}

bool writeGlyphCache(const std::filesystem::path& file, std::uint64_t key,
                     const GlyphAtlasData& data) {
    Writer w;
    w.bytes.assign(kMagic, kMagic + sizeof kMagic);
    w.put(kFormat);
    w.put(key);
    w.put(data.ascent);
    w.put(data.lineHeight);
    w.put(data.width);
    w.put(data.height);
    w.put(static_cast<std::uint32_t>(data.glyphs.size()));
    // Fields go in one at a time, 32 bytes a glyph, so struct padding stays out of the file and
    // the hash.
    for (const CachedGlyph& g : data.glyphs) {
        w.put(g.codepoint);
        w.put(g.advance);
        w.put(g.xoff);
        w.put(g.yoff);
        w.put(g.w);
        w.put(g.h);
        w.put(g.ax);
        w.put(g.ay);
    }
    const std::size_t texelsAt = w.bytes.size();
    w.bytes.resize(texelsAt + data.atlas.size());
    if (!data.atlas.empty()) std::memcpy(w.bytes.data() + texelsAt, data.atlas.data(), data.atlas.size());
    // The hash is computed before put grows the buffer, so it covers the bytes up to here and not
    // itself.
    w.put(hashBytes(w.bytes));

    std::error_code ec;
    // An error here needs no check of its own: without the directory, opening the temporary fails
    // below.
    std::filesystem::create_directories(file.parent_path(), ec);
    // A name of this process's own, so two games starting at once do not share a half file.
    const std::filesystem::path temp =
        file.string() + ".tmp" + std::to_string(static_cast<long>(::getpid()));
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(w.bytes.data()),
                  static_cast<std::streamsize>(w.bytes.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The temporary sits in the target's own directory, so the rename stays on one file system and
    // replaces an older cache in a single step.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace sky::gfx
