/*
 * Drives the same child layout of three audio sources as SoundManager, but under its own type,
 * member names and _instance. The two types do not replace each other, yet both set the global
 * listener volume and write the same two stored volume keys, so the last writer wins. Slider
 * changes go through changeVolume and changeMusic_Vol to the audio and the store; the set_ methods
 * carry a value to the audio and the slider.
 */
#include "core/sound_manager_script.h"

#include <string>

#include "app/audio/components.h"
#include "app/store/store.h"
#include "core/stored_keys.h"

void SoundManager_Script::onCreated() {
    // The self-check keeps the object from destroying itself if _instance already refers to it.
    // Only a manager of this same type is replaced.
    if (auto* older = _instance.get(); older && older != this) {
        world().destroy(older->object());
    }
    _instance = this;
    object().keepOnSceneLoad();
}

sky::AudioSource* SoundManager_Script::sourceAt(int index) const {
    if (static_cast<std::size_t>(index) >= object().childCount()) {
        sky::log::error("SoundManager_Script: '" + object().name() + "' has no child " +
                        std::to_string(index));
        return nullptr;
    }
    auto* source = object().child(static_cast<std::size_t>(index)).component<sky::AudioSource>();
    // A child without a source is logged and the null pointer is still returned below, so callers
    // need a single null test for both kinds of failure.
    if (!source) {
        sky::log::error("SoundManager_Script: child " + std::to_string(index) + " of '" +
                        object().name() + "' has no audio source");
    }
    return source;
}

void SoundManager_Script::changeVolume() {
    auto* slider = volumeSilder.get();
    // Without a slider there is no value to apply, so neither the listener nor the store is
    // touched.
    if (!slider)
        return;
    float v = slider->value();
    sky::AudioListener::setVolume(v);
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kSavedVolume, v);
    }
}

void SoundManager_Script::changeMusic_Vol() {
    auto* slider = musicSilder.get();
    if (!slider)
        return;
    float v = slider->value();
    if (auto* music = sourceAt(kMusicChild))
        music->setVolume(v);
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kSavedMusicVolume, v);
    }
}

void SoundManager_Script::set_AudioListinerVolume(float temp) {
    sky::AudioListener::setVolume(temp);
    if (auto* slider = volumeSilder.get())
        slider->setValue(temp);
}

void SoundManager_Script::set_AudioListinerMusic(float temp) {
    // The source and the slider are handled independently: a scene without a music slider still
    // gets its music volume.
    if (auto* music = sourceAt(kMusicChild))
        music->setVolume(temp);
    if (auto* slider = musicSilder.get())
        slider->setValue(temp);
}

void SoundManager_Script::playMusic_Sound(const sky::data::AssetRef& temp) {
    if (auto* music = sourceAt(kMusicChild)) {
        // The clip goes in before play, and it stays on the source for gp_Sound_Resume to start
        // again.
        music->setClip(temp);
        music->play();
    }
}

void SoundManager_Script::gp_Sound_Stop() {
    if (auto* music = sourceAt(kMusicChild))
        music->stop();
}

void SoundManager_Script::gp_Sound_Resume() {
    if (auto* music = sourceAt(kMusicChild))
        music->play();
}

void SoundManager_Script::buttonClickSound() {
    auto* effects = sourceAt(kEffectsChild);
    // Unlike dingSoundEffect, which takes the source over at once, a click gives way to any effect
    // still playing.
    if (!effects || effects->isPlaying())
        return;
    effects->setClip(buttonClick);
    effects->setLoop(false);
    effects->play();
}

void SoundManager_Script::dingSoundEffect() {
    auto* effects = sourceAt(kEffectsChild);
    if (!effects)
        return;
    effects->setClip(dingSound);
    // Clears any loop setting left on the shared source, so the ding ends and clicks can be heard
    // again.
    effects->setLoop(false);
    effects->play();
}

void SoundManager_Script::levelFail_Or_CompleteSound(const sky::data::AssetRef& temp) {
    if (auto* end = sourceAt(kLevelEndChild)) {
        end->setClip(temp);
        end->play();
    }
}

void SoundManager_Script::Stop_levelFail_Or_CompleteSound() {
    if (auto* end = sourceAt(kLevelEndChild))
        end->stop();
}

// playMusic_Sound and levelFail_Or_CompleteSound, which take an asset reference, are not among the
// registered operations.
SKY_REGISTER_COMPONENT(SoundManager_Script, [](sky::data::TypeBuilder<SoundManager_Script>& t) {
    t.field("volumeSilder", &SoundManager_Script::volumeSilder);
    t.field("musicSilder", &SoundManager_Script::musicSilder);
    t.field("mmSound", &SoundManager_Script::mmSound);
    t.field("gpSound", &SoundManager_Script::gpSound);
    t.field("buttonClick", &SoundManager_Script::buttonClick);
    t.field("levelFail", &SoundManager_Script::levelFail);
    t.field("levelComplete", &SoundManager_Script::levelComplete);
    t.field("dingSound", &SoundManager_Script::dingSound);
    t.op("changeVolume", &SoundManager_Script::changeVolume);
    t.op("changeMusic_Vol", &SoundManager_Script::changeMusic_Vol);
    t.op("set_AudioListinerVolume", &SoundManager_Script::set_AudioListinerVolume);
    t.op("set_AudioListinerMusic", &SoundManager_Script::set_AudioListinerMusic);
    t.op("gp_Sound_Stop", &SoundManager_Script::gp_Sound_Stop);
    t.op("gp_Sound_Resume", &SoundManager_Script::gp_Sound_Resume);
    t.op("buttonClickSound", &SoundManager_Script::buttonClickSound);
    t.op("dingSoundEffect", &SoundManager_Script::dingSoundEffect);
    t.op("Stop_levelFail_Or_CompleteSound", &SoundManager_Script::Stop_levelFail_Or_CompleteSound);
});
