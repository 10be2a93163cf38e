// Internal: the length of a WAV or Ogg Vorbis file from its headers alone, so the silent driver
// knows how long a clip plays without decoding it, and rejects files that are not clips.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sky::audio::detail {

/// Seconds of audio in the file, or empty with the reason in *error.
std::optional<float> readClipLength(const std::filesystem::path& path, std::string* error);

}  // namespace sky::audio::detail
