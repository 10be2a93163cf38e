// Audio as components: an AudioSource plays one clip; the AudioListener carries the global
// volume. Both run on the silent driver in headless runs, keeping their play state.
#pragma once

#include "app/audio/audio.h"
#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

namespace sky {

class AudioSource : public Component {
    SKY_COMPONENT(AudioSource)
public:
    data::AssetRef clip;   ///< a WAV or OGG file below assets/
    float volume = 1.f;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void stop();
    bool isPlaying() const;
    /// Plays a clip once without changing the source's own clip.
    void playOneShot(const data::AssetRef& oneShot, float volumeScale = 1.f);
    void setClip(const data::AssetRef& c) { clip = c; }
    void setVolume(float v);
    void setLoop(bool l);

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    bool wantsUpdate() const override { return false; }

private:
    audio::AudioSystem* system() const;
    void sync();
    audio::SourceId source_;
    std::string loadedClip_;
};

class AudioListener : public Component {
    SKY_COMPONENT(AudioListener)
public:
    /// The global listener volume (0..1) applied to every source.
    static float volume();
    static void setVolume(float v);
    /// The runtime's audio system, which the global volume is applied to.
    static void bindSystem(audio::AudioSystem* system);
    bool wantsUpdate() const override { return false; }
};

/// Registers this library's component types with the scene-data registry.
void registerAudioComponents(data::Registry& registry);

}  // namespace sky
