/*
 * Works out how long a clip lasts from a few header fields, decoding no samples. readClipLength
 * reads the whole file into memory and picks a parser by its first four bytes: wavLength walks the
 * chunks forward, oggLength reads the first page and then searches backward for the last one. Each
 * failure returns empty after writing through error, so that pointer must not be null.
 */
#include "app/audio/clip_header.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace sky::audio::detail {
namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian whatever the host; the caller checks that four bytes are there. Bytes 44 AC 00 00
// give 0xAC44, or 44100. Widening before the shift keeps a top byte of 0x80 or more out of the
// sign bit.
std::uint32_t le32(const Bytes& b, size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint64_t le64(const Bytes& b, size_t at) {
    return static_cast<std::uint64_t>(le32(b, at)) | static_cast<std::uint64_t>(le32(b, at + 4))
                                                         << 32;
}

// False when the tag would run past the end, so callers may probe short or empty files.
bool tagAt(const Bytes& b, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

std::optional<float> wavLength(const Bytes& b, std::string* error) {
    if (!tagAt(b, 8, "WAVE")) {
        *error = "RIFF file is not WAVE";
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (tagAt(b, at, "fmt ")) {
            // Guards the read of the byte rate, which ends 12 bytes into the body.
            if (size < 16 || body + 16 > b.size())
                break;
            byteRate = le32(b, body + 8);
        } else if (tagAt(b, at, "data")) {
            if (byteRate == 0) {
                *error = "WAVE data before a valid format chunk";
                return std::nullopt;
            }
            // A truncated file plays what it holds.
            const size_t available = std::min<size_t>(size, b.size() - body);
            // With a byte rate of 176400, 441000 available bytes last 2.5 seconds.
            return static_cast<float>(static_cast<double>(available) / byteRate);
        }
        // A chunk of size 5 takes 6 bytes, so the next header starts at body + 6.
        at = body + size + (size & 1u);  // chunks are padded to an even size
    }
    *error = "WAVE file without a format and a data chunk";
    return std::nullopt;
}

std::optional<float> oggLength(const Bytes& b, std::string* error) {
    // First page: 27 header bytes, the segment table, then the Vorbis identification packet.
    if (b.size() < 28) {
        *error = "Ogg file too short";
        return std::nullopt;
    }
    // Byte 26 counts the segment table's entries: with one entry the packet starts at 28.
    const size_t packet = 27 + b[26];
    if (!(packet + 16 <= b.size() && b[packet] == 1 && tagAt(b, packet + 1, "vorbis"))) {
        *error = "Ogg stream is not Vorbis";
        return std::nullopt;
    }
    const std::uint32_t rate = le32(b, packet + 12);
    const std::uint32_t serial = le32(b, 14);
    if (rate == 0) {
        *error = "Vorbis header with a sample rate of 0";
        return std::nullopt;
    }
    // The last page of the stream carries the total sample count as its granule position.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0; at > 0; --at) {
        // The serial must match too, which skips pages of other streams and most chance hits on
        // the tag inside packet data. Starting 27 bytes before the end keeps these header reads in
        // bounds.
        if (tagAt(b, at, "OggS") && le32(b, at + 14) == serial) {
            const std::uint64_t granule = le64(b, at + 6);
            if (granule == ~std::uint64_t{0})
                continue;  // a page with no finished packet
            // A granule of 132300 at 44100 Hz is 3 seconds.
            return static_cast<float>(static_cast<double>(granule) / rate);
        }
    }
    *error = "Ogg stream has no final page";
    return std::nullopt;
}

}  // namespace

std::optional<float> readClipLength(const std::filesystem::path& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot open the file";
        return std::nullopt;
    }
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (tagAt(bytes, 0, "RIFF"))
        return wavLength(bytes, error);
    if (tagAt(bytes, 0, "OggS"))
        return oggLength(bytes, error);
    *error = "neither a WAV nor an Ogg Vorbis file";
    return std::nullopt;
}

}  // namespace sky::audio::detail
