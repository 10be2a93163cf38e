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

/// Hears the scene: while listeners exist in the live scene and none of them is enabled, every
/// source is silent (they keep playing, unheard). A scene with no listener at all is heard.
class AudioListener : public Component {
    SKY_COMPONENT(AudioListener)
public:
    /// The global listener volume (0..1) applied to every source.
    static float volume();
    static void setVolume(float v);
    /// The runtime's audio system, which the global volume and the hearing state are applied to.
    static void bindSystem(audio::AudioSystem* system);
    /// Whether the scene is heard: some listener is enabled, or there is none.
    static bool hearing();
    bool wantsUpdate() const override { return false; }

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

private:
    bool counted_ = false;
    bool enabledCounted_ = false;
};

/// Registers this library's component types with the scene-data registry.
void registerAudioComponents(data::Registry& registry);

}  // namespace sky
