// The one sound manager: background music, button click, ring chime and level-end jingles,
// and the master and music volumes. Survives scene loads; a newer manager brought by a scene
// replaces the older one. Its object carries the audio listener and, on children 0, 2 and 3,
// the music, effects and level-end sources.
#pragma once

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"

namespace sky {
class AudioSource;
}

class SoundManager : public sky::Component {
    SKY_COMPONENT(SoundManager)
public:
    /// The live sound manager.
    static inline sky::Ref<SoundManager> instance;

    sky::Ref<sky::ui::Slider> volumeSlider;
    sky::Ref<sky::ui::Slider> musicSlider;
    sky::data::AssetRef menuMusic;
    sky::data::AssetRef gameplayMusic;
    sky::data::AssetRef clickClip;
    sky::data::AssetRef levelFailJingle;
    sky::data::AssetRef levelCompleteJingle;
    sky::data::AssetRef ringChime;

    static constexpr int kMusicChild = 0;
    static constexpr int kEffectsChild = 2;
    static constexpr int kLevelEndChild = 3;

    void applyVolumeSlider();
    void applyMusicSlider();
    void setMasterVolume(float temp);
    void setMusicVolume(float temp);
    void playMusic(const sky::data::AssetRef& temp);
    void stopMusic();
    void resumeMusic();
    void playClick();
    void playRingChime();
    void playLevelEndJingle(const sky::data::AssetRef& temp);
    void stopLevelEndJingle();

    /// The source on child `index` of the manager's object; nullptr (logged) when missing.
    sky::AudioSource* sourceAt(int index) const;

    void onCreated() override;
    bool wantsUpdate() const override { return false; }
};
