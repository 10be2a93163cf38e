// The device driver on SDL2_mixer: one Mix_Chunk per clip, one mixer channel per playing source.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <vector>

#include "app/audio/backend.h"
#include "app/engine/log.h"

namespace sky::audio::detail {
namespace {

class MixerBackend final : public Backend {
public:
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* chunk : chunks_) {
            if (chunk)
                Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Driver driver() const override { return Driver::Device; }

    std::optional<float> load(const std::filesystem::path& path, std::uint32_t slot,
                              std::string* error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
        if (!chunk) {
            *error = Mix_GetError();
            return std::nullopt;
        }
        if (slot >= chunks_.size())
            chunks_.resize(slot + 1, nullptr);
        chunks_[slot] = chunk;
        int frequency = 0;
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        if (frequency <= 0 || bytesPerFrame <= 0)
            return 0.0f;
        return static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame / frequency);
    }

    void unload(std::uint32_t slot) override {
        if (slot < chunks_.size() && chunks_[slot]) {
            Mix_FreeChunk(chunks_[slot]);
            chunks_[slot] = nullptr;
        }
    }

    void play(int channel, std::uint32_t slot, bool loop) override {
        if (slot >= chunks_.size() || !chunks_[slot])
            return;
        if (Mix_PlayChannel(channel, chunks_[slot], loop ? -1 : 0) < 0) {
            log::warn(std::string("audio: cannot play on channel ") + std::to_string(channel) +
                      ": " + Mix_GetError());
        }
    }

    void halt(int channel) override { Mix_HaltChannel(channel); }

    void setVolume(int channel, float volume) override {
        Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }

    std::vector<Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<Backend> openMixerBackend(const AudioConfig& config, std::string* error) {
    if (!config.sdlDriver.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, config.sdlDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(config.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        log::warn(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());
    }
    Mix_AllocateChannels(config.channels);
    return std::make_unique<MixerBackend>();
}

}  // namespace sky::audio::detail
