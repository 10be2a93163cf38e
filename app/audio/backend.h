// Internal: what the audio system asks of its output. The silent back end only reads clip
// lengths; the mixer back end decodes clips and drives SDL2_mixer channels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/audio/audio.h"

namespace sky::audio::detail {

class Backend {
public:
    virtual ~Backend() = default;
    virtual Driver driver() const = 0;
    /// Loads the clip under the given slot; its length in seconds, or empty with *error.
    virtual std::optional<float> load(const std::filesystem::path& path, std::uint32_t slot,
                                      std::string* error) = 0;
    /// Frees what load() made for the slot; it is not played again.
    virtual void unload(std::uint32_t /*slot*/) {}
    virtual void play(int channel, std::uint32_t slot, bool loop) = 0;
    virtual void halt(int channel) = 0;
    /// 0..1
    virtual void setVolume(int channel, float volume) = 0;
};

std::unique_ptr<Backend> makeSilentBackend();
/// Opens SDL's audio device through SDL2_mixer; null with *error when there is none.
std::unique_ptr<Backend> openMixerBackend(const AudioConfig& config, std::string* error);

}  // namespace sky::audio::detail
