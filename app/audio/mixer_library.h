// The SDL2_mixer functions the device driver calls, found when a device is first opened. On
// the desktop the library is loaded then, not at start: it pulls in a dozen codec libraries
// whose loading and linking was a tenth of a headless run, which never opens a device.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace sky::audio::detail {

struct MixerLibrary {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_QuerySpec) querySpec;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadWAV_RW) loadWavRw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Volume) volume;
};

/// The functions, loaded once; nullptr with the reason in `error` when the library or one of
/// them cannot be found.
const MixerLibrary* mixerLibrary(std::string* error);

}  // namespace sky::audio::detail
