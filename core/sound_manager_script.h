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

class SoundManager_Script : public sky::Component {
    SKY_COMPONENT(SoundManager_Script)
public:
    /// The live sound manager.
    static inline sky::Ref<SoundManager_Script> _instance;

    sky::Ref<sky::ui::Slider> volumeSilder;
    sky::Ref<sky::ui::Slider> musicSilder;
    sky::data::AssetRef mmSound;
    sky::data::AssetRef gpSound;
    sky::data::AssetRef buttonClick;
    sky::data::AssetRef levelFail;
    sky::data::AssetRef levelComplete;
    sky::data::AssetRef dingSound;

    static constexpr int kMusicChild = 0;
    static constexpr int kEffectsChild = 2;
    static constexpr int kLevelEndChild = 3;

    void changeVolume();
    void changeMusic_Vol();
    void set_AudioListinerVolume(float temp);
    void set_AudioListinerMusic(float temp);
    void playMusic_Sound(const sky::data::AssetRef& temp);
    void gp_Sound_Stop();
    void gp_Sound_Resume();
    void buttonClickSound();
    void dingSoundEffect();
    void levelFail_Or_CompleteSound(const sky::data::AssetRef& temp);
    void Stop_levelFail_Or_CompleteSound();

    /// The source on child `index` of the manager's object; nullptr (logged) when missing.
    sky::AudioSource* sourceAt(int index) const;

    void onCreated() override;
    bool wantsUpdate() const override { return false; }
};
