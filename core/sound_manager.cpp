/*
 * Plays music, effects and level-end clips through three audio sources found by child index, and
 * keeps the volumes in step with their sliders. Volume travels two ways: the apply methods read a
 * slider and pass its value to the audio and the settings store, while the set methods pass a
 * given value to the audio and the slider and do not write the store themselves. Each playback
 * method looks its source up again and does nothing when it is missing.
 */
#include "core/sound_manager.h"

#include <string>

#include "app/audio/components.h"
#include "app/store/store.h"
#include "core/stored_keys.h"

void SoundManager::onCreated() {
    // The later manager wins: the older one's whole object is destroyed, not just its component,
    // before the reference moves here.
    if (auto* older = instance.get(); older && older != this) {
        world().destroy(older->object());
    }
    instance = this;
    object().keepOnSceneLoad();
}

sky::AudioSource* SoundManager::sourceAt(int index) const {
    // The cast turns a negative index into a huge one, so one test rejects both ends: with four
    // children 0 to 3 pass, -1 and 4 are logged.
    if (static_cast<std::size_t>(index) >= object().childCount()) {
        sky::log::error("SoundManager_Script: '" + object().name() + "' has no child " +
                        std::to_string(index));
        return nullptr;
    }
    auto* source = object().child(static_cast<std::size_t>(index)).component<sky::AudioSource>();
    if (!source) {
        sky::log::error("SoundManager_Script: child " + std::to_string(index) + " of '" +
                        object().name() + "' has no audio source");
    }
    return source;
}

void SoundManager::applyVolumeSlider() {
    auto* slider = volumeSlider.get();
    if (!slider)
        return;
    float v = slider->value();
    sky::AudioListener::setVolume(v);
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kSavedVolume, v);
    }
}

void SoundManager::applyMusicSlider() {
    auto* slider = musicSlider.get();
    if (!slider)
        return;
    float v = slider->value();
    if (auto* music = sourceAt(kMusicChild))
        music->setVolume(v);
    // The value is saved even when the music source is missing.
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kSavedMusicVolume, v);
    }
}

void SoundManager::setMasterVolume(float temp) {
    sky::AudioListener::setVolume(temp);
    if (auto* slider = volumeSlider.get())
        slider->setValue(temp);
}

void SoundManager::setMusicVolume(float temp) {
    if (auto* music = sourceAt(kMusicChild))
        music->setVolume(temp);
    if (auto* slider = musicSlider.get())
        slider->setValue(temp);
}

void SoundManager::playMusic(const sky::data::AssetRef& temp) {
    if (auto* music = sourceAt(kMusicChild)) {
        music->setClip(temp);
        music->play();
    }
}

void SoundManager::stopMusic() {
    if (auto* music = sourceAt(kMusicChild))
        music->stop();
}

// Sets no clip, so it plays whatever the music source already holds, normally the one from the
// last playMusic.
void SoundManager::resumeMusic() {
    if (auto* music = sourceAt(kMusicChild))
        music->play();
}

void SoundManager::playClick() {
    auto* effects = sourceAt(kEffectsChild);
    // A click is dropped while the effects source is busy, so it cannot cut off a chime.
    if (!effects || effects->isPlaying())
        return;
    effects->setClip(clickClip);
    effects->setLoop(false);
    effects->play();
}

void SoundManager::playRingChime() {
    auto* effects = sourceAt(kEffectsChild);
    if (!effects)
        return;
    effects->setClip(ringChime);
    // The source is shared with the click; a looping clip would keep it busy and block later
    // clicks.
    effects->setLoop(false);
    effects->play();
}

// Has a source of its own, so the music keeps running unless the caller stops it.
void SoundManager::playLevelEndJingle(const sky::data::AssetRef& temp) {
    if (auto* end = sourceAt(kLevelEndChild)) {
        end->setClip(temp);
        end->play();
    }
}

void SoundManager::stopLevelEndJingle() {
    if (auto* end = sourceAt(kLevelEndChild))
        end->stop();
}

SKY_REGISTER_COMPONENT(SoundManager, [](sky::data::TypeBuilder<SoundManager>& t) {
    t.field("volumeSlider", &SoundManager::volumeSlider);
    t.field("musicSlider", &SoundManager::musicSlider);
    t.field("menuMusic", &SoundManager::menuMusic);
    t.field("gameplayMusic", &SoundManager::gameplayMusic);
    t.field("clickClip", &SoundManager::clickClip);
    t.field("levelFailJingle", &SoundManager::levelFailJingle);
    t.field("levelCompleteJingle", &SoundManager::levelCompleteJingle);
    t.field("ringChime", &SoundManager::ringChime);
    t.op("applyVolumeSlider", &SoundManager::applyVolumeSlider);
    t.op("applyMusicSlider", &SoundManager::applyMusicSlider);
    t.op("setMasterVolume", &SoundManager::setMasterVolume);
    t.op("setMusicVolume", &SoundManager::setMusicVolume);
    t.op("stopMusic", &SoundManager::stopMusic);
    t.op("resumeMusic", &SoundManager::resumeMusic);
    t.op("playClick", &SoundManager::playClick);
    t.op("playRingChime", &SoundManager::playRingChime);
    t.op("stopLevelEndJingle", &SoundManager::stopLevelEndJingle);
});
