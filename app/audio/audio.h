// Audio: clips loaded once by path, any number of sources that play them, and one listener with
// a master volume and an enable flag. Runs on SDL2_mixer with a real device, or on a silent
// driver (no device, or headless) that keeps exactly the same state: sources still play, keep
// time and stop at the end of a clip, so game logic and tests see the same thing either way.
//
// Rules:
//  - A source's state is kept by this module's own clock, advanced by update(realDt); audio runs
//    in real time, untouched by the game's time scale. A non-looping source stops at the first
//    update() after which its play time has reached the clip's length.
//  - play() always starts the clip from its beginning; the loop flag is read at play().
//    Changing the clip stops the source. A source without a clip does not play.
//  - What reaches the speaker is source volume × master volume, or nothing while the listener is
//    disabled.
//  - Playing sources are spread over a fixed set of mixer channels. When all are busy, the
//    non-looping source that started first gives up its channel (it stops); when all of them
//    loop, the new source plays on without a channel (it keeps time but is not heard).
//  - Only the main thread calls this module.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace sky::audio {

enum class Driver {
    Device,  ///< SDL2_mixer on an opened audio device
    Silent,  ///< no output; clip lengths read from the files' headers
};

struct AudioConfig {
    bool headless = false;            ///< use the silent driver without trying a device
    int channels = 16;                ///< mixer channels shared by all playing sources
    int frequency = 22050;            ///< output rate of the device, Hz
    std::string sdlDriver;            ///< SDL audio driver to ask for ("" = SDL's choice)
    std::filesystem::path assetRoot;  ///< when set, clip paths are relative to it and stay in it
};

/// Names a loaded clip; 0 names none.
struct ClipId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ClipId&) const = default;
};

/// Names a source; stale after destroySource() (generational), and every call on a stale or
/// empty id does nothing (queries read as stopped).
struct SourceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a source
    bool operator==(const SourceId&) const = default;
};

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Opens the device, or falls back to the silent driver (logged). Returns the driver used.
    Driver init(const AudioConfig& config = {});
    /// Stops everything, frees the clips and closes the device. Safe to call twice.
    void close();
    Driver driver() const;

    /// Loads a WAV or OGG clip, once per path. A missing, damaged or out-of-folder file is
    /// logged with its path and gives an empty id.
    ClipId loadClip(const std::filesystem::path& path);
    /// Seconds; 0 for an empty id.
    float clipLength(ClipId clip) const;
    /// Frees every loaded clip that no source holds (a scene's sounds once the scene is gone:
    /// a long clip decoded whole takes megabytes). Their ids are stale; loading the path
    /// again gives a new id. Returns how many were freed.
    int releaseUnusedClips();

    SourceId createSource();
    void destroySource(SourceId source);
    bool isValid(SourceId source) const;

    void setClip(SourceId source, ClipId clip);
    ClipId clip(SourceId source) const;
    /// 0..1 (clamped); applies at once, also to a playing source.
    void setVolume(SourceId source, float volume);
    float volume(SourceId source) const;
    void setLoop(SourceId source, bool loop);
    bool loop(SourceId source) const;
    void play(SourceId source);
    void stop(SourceId source);
    bool isPlaying(SourceId source) const;
    /// Seconds into the clip (wraps around while looping); 0 when stopped.
    float playTime(SourceId source) const;
    /// Plays a clip once on a source of its own, which is destroyed when the clip ends (or is
    /// stopped or loses its channel). Returns that source, e.g. to stop it early.
    SourceId playOneShot(ClipId clip, float volume = 1.0f);
    /// Volume reaching the speaker: 0 when stopped, without a channel or with the listener off.
    float audibleVolume(SourceId source) const;

    /// Master volume 0..1 (clamped), the global listener volume.
    void setMasterVolume(float volume);
    float masterVolume() const;
    /// A disabled listener hears nothing; sources keep playing and keep time.
    void setListenerEnabled(bool enabled);
    bool listenerEnabled() const;

    /// Advances play time by realDt seconds and stops sources whose clip has ended.
    void update(float realDt);

    int playingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky::audio
