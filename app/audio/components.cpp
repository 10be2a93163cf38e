// Audio components on top of the audio system the runtime provides as a service. Without a
// service (unit tests of other modules) sources keep their fields and play nothing.
#include "app/audio/components.h"

namespace sky {

// Looked up on each call rather than cached; the callers test for null.
audio::AudioSystem* AudioSource::system() const { return world().service<audio::AudioSystem>(); }

// Brings the system's source in line with the fields scene data or game code set.
void AudioSource::sync() {
    audio::AudioSystem* a = system();
    if (!a) return;
    if (!a->isValid(source_)) source_ = a->createSource();
    // The path is remembered whatever loadClip returned, so a clip is loaded again only after the
    // path changes. An emptied path sets a default ClipId.
    if (loadedClip_ != clip.path) {
        a->setClip(source_, clip.empty() ? audio::ClipId{} : a->loadClip(clip.path));
        loadedClip_ = clip.path;
    }
    a->setVolume(source_, volume);
    a->setLoop(source_, loop);
}

void AudioSource::play() {
    sync();
    if (auto* a = system()) a->play(source_);
}

// Creates no source: one that was not made yet has nothing to stop.
void AudioSource::stop() {
    if (auto* a = system(); a && a->isValid(source_)) a->stop(source_);
}

bool AudioSource::isPlaying() const {
    auto* a = system();
    return a && a->isValid(source_) && a->isPlaying(source_);
}

// The field keeps the value, so without a valid source it still takes effect at the next sync().
void AudioSource::setVolume(float v) {
    volume = v;
    if (auto* a = system(); a && a->isValid(source_)) a->setVolume(source_, v);
}

void AudioSource::setLoop(bool l) {
    loop = l;
    if (auto* a = system(); a && a->isValid(source_)) a->setLoop(source_, l);
}

// Bypasses sync() and source_, so the source's own clip and play state are left alone. The scale
// multiplies the source's volume: 0.5 scaled by 0.5 plays at 0.25.
void AudioSource::playOneShot(const data::AssetRef& oneShot, float volumeScale) {
    auto* a = system();
    if (!a || oneShot.empty()) return;
    a->playOneShot(a->loadClip(oneShot.path), volume * volumeScale);
}

// Runs at every enable, so re-enabling a source with playOnAwake plays it again.
void AudioSource::onEnabled() {
    if (playOnAwake) play();
}

void AudioSource::onDisabled() { stop(); }

void AudioSource::onDestroyed() {
    if (auto* a = system(); a && a->isValid(source_)) a->destroySource(source_);
}

namespace {
// Shared by all listeners and kept while no system is bound; bindSystem() hands it to the next
// one.
float gListenerVolume = 1.f;
audio::AudioSystem* gListenerSystem = nullptr;
int gListeners = 0;         // created and not yet destroyed
int gEnabledListeners = 0;  // of those, enabled on a live object

void applyHearing() {
    if (gListenerSystem) gListenerSystem->setListenerEnabled(AudioListener::hearing());
}
}  // namespace

// No listeners: heard. One listener, disabled: silent. Two listeners, one enabled: heard.
bool AudioListener::hearing() { return gEnabledListeners > 0 || gListeners == 0; }

// A first listener makes the scene silent from here until its onEnabled, as it is counted but not
// yet enabled.
void AudioListener::onCreated() {
    counted_ = true;
    ++gListeners;
    applyHearing();
}

// The flag lets repeated calls count this listener once, keeping gEnabledListeners at or below the
// true number.
void AudioListener::onEnabled() {
    if (!enabledCounted_) {
        enabledCounted_ = true;
        ++gEnabledListeners;
    }
    applyHearing();
}

void AudioListener::onDisabled() {
    if (enabledCounted_) {
        enabledCounted_ = false;
        --gEnabledListeners;
    }
    applyHearing();
}

// Takes the listener out of the enabled count first, in case it is destroyed while enabled. Once
// the last one is gone, hearing() is true again.
void AudioListener::onDestroyed() {
    onDisabled();
    if (counted_) {
        counted_ = false;
        --gListeners;
    }
    applyHearing();
}

float AudioListener::volume() { return gListenerVolume; }

// Clamped before it is stored, so 1.5 reads back as 1.
void AudioListener::setVolume(float v) {
    gListenerVolume = std::clamp(v, 0.f, 1.f);
    if (gListenerSystem) gListenerSystem->setMasterVolume(gListenerVolume);
}

// The pointer is not owned: bind null before the system is destroyed, or later listener changes
// would call into it.
void AudioListener::bindSystem(audio::AudioSystem* system) {
    gListenerSystem = system;
    if (system) {
        system->setMasterVolume(gListenerVolume);
        system->setListenerEnabled(hearing());
    }
}

SKY_REGISTER_COMPONENT(AudioSource, [](data::TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.op("play", &AudioSource::play);
    t.op("stop", &AudioSource::stop);
});

// The listener has no fields or operations to describe.
SKY_REGISTER_COMPONENT(AudioListener, [](data::TypeBuilder<AudioListener>&) {});

void registerAudioComponents(data::Registry& registry) {
    registry.add<AudioSource>();
    registry.add<AudioListener>();
}

}  // namespace sky
