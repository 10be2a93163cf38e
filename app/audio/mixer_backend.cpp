// The device driver on SDL2_mixer: one Mix_Chunk per clip, one mixer channel per playing source.
#include <SDL.h>

#include <cmath>
#include <vector>

#include "app/audio/backend.h"
#include "app/audio/mixer_library.h"
#include "app/engine/log.h"

namespace sky::audio::detail {
namespace {

// Owns the loaded chunks, indexed by slot, and the open device. It is built only after
// openMixerBackend has opened audio, and its destructor undoes that.
class MixerBackend final : public Backend {
public:
    explicit MixerBackend(const MixerLibrary& mix) : mix_(mix) {}
    // Channels stop first (-1 means all of them), since they may still be reading the chunks freed
    // next. The device, the decoders and SDL's audio subsystem then close in reverse order of
    // opening.
    ~MixerBackend() override {
        mix_.haltChannel(-1);
        for (Mix_Chunk* chunk : chunks_) {
            if (chunk)
                mix_.freeChunk(chunk);
        }
        mix_.closeAudio();
        mix_.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Driver driver() const override { return Driver::Device; }

    std::optional<float> load(const std::filesystem::path& path, std::uint32_t slot,
                              std::string* error) override {
        // The final 1 makes the library close the stream, so there is nothing to close here on
        // success or failure.
        Mix_Chunk* chunk = mix_.loadWavRw(SDL_RWFromFile(path.string().c_str(), "rb"), 1);
        if (!chunk) {
            *error = Mix_GetError();
            return std::nullopt;
        }
        // Slots may arrive with gaps; the skipped ones stay null, which play() and unload()
        // ignore.
        if (slot >= chunks_.size())
            chunks_.resize(slot + 1, nullptr);
        chunks_[slot] = chunk;
        int frequency = 0;
        int channels = 0;
        Uint16 format = 0;
        // Loading converts the samples to the device's format, so the length follows from the
        // device's spec, not the file's. In 16-bit stereo at 44100 Hz a frame is 4 bytes, and
        // 352800 bytes last 2 seconds.
        mix_.querySpec(&frequency, &format, &channels);
        const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        if (frequency <= 0 || bytesPerFrame <= 0)
            return 0.0f;
        return static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame / frequency);
    }

    void unload(std::uint32_t slot) override {
        if (slot < chunks_.size() && chunks_[slot]) {
            mix_.freeChunk(chunks_[slot]);
            // Null keeps the destructor from freeing the chunk a second time.
            chunks_[slot] = nullptr;
        }
    }

    void play(int channel, std::uint32_t slot, bool loop) override {
        if (slot >= chunks_.size() || !chunks_[slot])
            return;
        // The loop count is -1 for endless and 0 for a single pass; the last -1 sets no time
        // limit. A failure is only logged, so the caller does not learn of it.
        if (mix_.playChannelTimed(channel, chunks_[slot], loop ? -1 : 0, -1) < 0) {
            log::warn(std::string("audio: cannot play on channel ") + std::to_string(channel) +
                      ": " + Mix_GetError());
        }
    }

    void halt(int channel) override { mix_.haltChannel(channel); }

    void setVolume(int channel, float volume) override {
        // Scales 0..1 to the library's 0..128: 0.5 becomes 64.
        mix_.volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }

    // Refers to the static table from mixerLibrary(), which outlives the back end.
    const MixerLibrary& mix_;
    std::vector<Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<Backend> openMixerBackend(const AudioConfig& config, std::string* error) {
    const MixerLibrary* mix = mixerLibrary(error);
    if (!mix)
        return nullptr;
    // SDL reads the hint while starting the audio subsystem, so it has to be set before that.
    if (!config.sdlDriver.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, config.sdlDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    if (mix->openAudio(config.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *error = Mix_GetError();
        // No back end exists yet to do this in its destructor.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Not fatal: WAV clips play without the Ogg decoder.
    if ((mix->init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        log::warn(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());
    }
    mix->allocateChannels(config.channels);
    return std::make_unique<MixerBackend>(*mix);
}

}  // namespace sky::audio::detail
