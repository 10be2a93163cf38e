/*
 * Supplies the table of SDL2_mixer functions through which the device driver makes its calls. The
 * browser build fills it with the addresses of linked functions; other builds open the shared
 * library and look each function up by name. Function-local statics hold the outcome, so the work
 * is done once, on the first call, and later calls get the same table or the same error.
 */
#include "app/audio/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace sky::audio::detail {
namespace {

#ifdef __EMSCRIPTEN__

// The browser build links the library in.
MixerLibrary linked() {
    // Filled by position, so the order must match the members of MixerLibrary. Some share a
    // signature, such as Mix_Quit and Mix_CloseAudio, and swapping those would still compile.
    return {&Mix_Init,      &Mix_Quit,          &Mix_OpenAudio,  &Mix_CloseAudio,
            &Mix_QuerySpec, &Mix_AllocateChannels, &Mix_LoadWAV_RW, &Mix_FreeChunk,
            &Mix_PlayChannelTimed, &Mix_HaltChannel, &Mix_Volume};
}

#else

constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

// F is deduced from the table member, which gives the untyped symbol the signature declared in
// SDL_mixer.h. Only the first missing name is kept for the message.
template <class F>
bool find(void* handle, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out && missing.empty()) missing = name;
    return out != nullptr;
}

#endif

}  // namespace

const MixerLibrary* mixerLibrary(std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)error;
    static const MixerLibrary library = linked();
    return &library;
#else
    static MixerLibrary library{};
    static std::string failure;
    // The initializer runs once even with several threads calling, and a failure is not retried.
    // It writes library and failure, so both are declared before it.
    static const bool loaded = [] {
        // Kept loaded for the rest of the process, as a linked library would be.
        void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // dlerror() clears its message when read and may return null, so it is called once and
            // tested.
            const char* why = dlerror();
            failure = std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown error");
            return false;
        }
        std::string missing;
        find(handle, "Mix_Init", library.init, missing);
        find(handle, "Mix_Quit", library.quit, missing);
        find(handle, "Mix_OpenAudio", library.openAudio, missing);
        find(handle, "Mix_CloseAudio", library.closeAudio, missing);
        find(handle, "Mix_QuerySpec", library.querySpec, missing);
        find(handle, "Mix_AllocateChannels", library.allocateChannels, missing);
        find(handle, "Mix_LoadWAV_RW", library.loadWavRw, missing);
        find(handle, "Mix_FreeChunk", library.freeChunk, missing);
        find(handle, "Mix_PlayChannelTimed", library.playChannelTimed, missing);
        find(handle, "Mix_HaltChannel", library.haltChannel, missing);
        find(handle, "Mix_Volume", library.volume, missing);
        if (!missing.empty()) failure = std::string(kSoname) + " has no " + missing;
        return missing.empty();
    }();
    // A table with even one function missing is withheld, so callers need not test single entries.
    if (!loaded) {
        if (error) *error = failure;
        return nullptr;
    }
    return &library;
#endif
}

}  // namespace sky::audio::detail
