// Sources, clips, the listener and the channel pool. The state of every source lives here and
// is the same whichever back end plays it.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/audio/audio.h"
#include "app/audio/backend.h"
#include "app/engine/log.h"

namespace sky::audio {
namespace {

// Seconds. Summed frame times can land just short of a clip's length; with this margin a 1 s clip
// already ends at 0.9999995 s instead of lasting one more update.
constexpr double kEndTolerance = 1e-6;

// An empty path marks a slot whose clip was released. The slot itself stays, so the ids of later
// clips keep their meaning.
struct Clip {
    std::string path;
    float length = 0;
};

// One slot of the source table. Slots are reused, and the generation tells the present user's id
// from those of earlier users.
struct Source {
    std::uint32_t generation = 1;
    bool live = false;
    ClipId clip;
    float volume = 1;
    bool loop = false;
    bool playing = false;
    bool loopingNow = false;  // the loop flag as it was at play()
    bool oneShot = false;     // destroyed by update() once it has stopped
    double time = 0;
    // Index into channelOwner, or -1 while stopped or playing unheard.
    int channel = -1;
    // Value of the plays counter at the last play(); the smallest one is the oldest sound.
    std::uint64_t startOrder = 0;
};

}  // namespace

struct AudioSystem::Impl {
    // Set from construction on, so the methods can call the back end without a null check, even
    // before init().
    std::unique_ptr<detail::Backend> backend = detail::makeSilentBackend();
    AudioConfig config;
    std::vector<Clip> clips;  // ClipId::value - 1
    std::unordered_map<std::string, ClipId> clipsByPath;
    std::vector<Source> sources;
    std::vector<std::uint32_t> freeSources;
    // For each channel the index of the source using it, or -1 if free. It mirrors
    // Source::channel, so the two must change together.
    std::vector<int> channelOwner = std::vector<int>(16, -1);
    float master = 1;
    bool listener = true;
    std::uint64_t plays = 0;
    bool warnedNoChannel = false;

    // The pointer returned points into the sources vector, so it must not be kept across
    // createSource(), which may make the vector grow.
    Source* find(SourceId id) {
        if (id.generation == 0 || id.index >= sources.size())
            return nullptr;
        Source& s = sources[id.index];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    const Source* find(SourceId id) const { return const_cast<Impl*>(this)->find(id); }
    // Gives 0 for an empty or out-of-range id, and for a released slot, whose length was reset.
    float lengthOf(ClipId clip) const {
        return clip && clip.value <= clips.size() ? clips[clip.value - 1].length : 0.0f;
    }
    float audible(const Source& s) const { return listener ? s.volume * master : 0.0f; }
    void halt(Source& s);
    int acquireChannel(std::uint32_t index);
    void applyVolumes();
    bool resolve(const std::filesystem::path& path, std::filesystem::path* out) const;
};

// Frees the channel and rewinds, but keeps clip, volume and loop flag, so play() can start the
// source again. Harmless on a source that is already stopped.
void AudioSystem::Impl::halt(Source& s) {
    if (s.channel >= 0) {
        backend->halt(s.channel);
        channelOwner[static_cast<size_t>(s.channel)] = -1;
        s.channel = -1;
    }
    s.playing = false;
    s.time = 0;
}

// Records the new owner but leaves Source::channel to the caller. If the channels are held by a
// loop started 1st and non-looping sources started 2nd and 3rd, the 2nd is stopped and its channel
// returned.
int AudioSystem::Impl::acquireChannel(std::uint32_t index) {
    for (size_t c = 0; c < channelOwner.size(); ++c) {
        if (channelOwner[c] < 0) {
            channelOwner[c] = static_cast<int>(index);
            return static_cast<int>(c);
        }
    }
    // Every channel is busy: the oldest one-shot sound gives way, never a loop (music, engine).
    Source* oldest = nullptr;
    for (int owner : channelOwner) {
        // The index is valid here: the loop above would have returned had any channel been free
        // (-1).
        Source& s = sources[static_cast<size_t>(owner)];
        if (!s.loopingNow && (!oldest || s.startOrder < oldest->startOrder))
            oldest = &s;
    }
    if (!oldest) {
        if (!warnedNoChannel) {
            log::warn("audio: every channel holds a loop; a new sound plays unheard");
            warnedNoChannel = true;
        }
        return -1;
    }
    // Read before halt(), which resets the source's channel to -1 and marks the channel free; the
    // new owner is entered after that.
    const int channel = oldest->channel;
    halt(*oldest);
    channelOwner[static_cast<size_t>(channel)] = static_cast<int>(index);
    return channel;
}

void AudioSystem::Impl::applyVolumes() {
    for (const Source& s : sources) {
        if (s.live && s.channel >= 0)
            backend->setVolume(s.channel, audible(s));
    }
}

// Works on the text of the path alone, so the file need not exist. With root "assets",
// "music/../a.ogg" becomes "assets/a.ogg", while "../a.ogg" is refused. On refusal *out is not
// written.
bool AudioSystem::Impl::resolve(const std::filesystem::path& path,
                                std::filesystem::path* out) const {
    if (config.assetRoot.empty()) {
        *out = path.lexically_normal();
        return true;
    }
    const std::filesystem::path root = config.assetRoot.lexically_normal();
    const std::filesystem::path full = (root / path).lexically_normal();
    const std::filesystem::path inside = full.lexically_relative(root);
    // Joining an absolute path to the root drops the root, so absolute paths are refused even when
    // they point into the folder.
    if (path.is_absolute() || inside.empty() || *inside.begin() == "..")
        return false;
    *out = full;
    return true;
}

AudioSystem::AudioSystem() : impl_(std::make_unique<Impl>()) {}
AudioSystem::~AudioSystem() {
    close();
}

// Can be called again: close() first halts the sources on the old back end. Clip ids start from 1
// again afterwards, so ids from before must not be reused.
Driver AudioSystem::init(const AudioConfig& config) {
    close();
    Impl& m = *impl_;
    m.config = config;
    // At least one channel, so a request for 0 gives 1.
    m.config.channels = std::max(1, config.channels);
    m.channelOwner.assign(static_cast<size_t>(m.config.channels), -1);
    if (!config.headless) {
        std::string error;
        if (auto mixer = detail::openMixerBackend(m.config, &error)) {
            m.backend = std::move(mixer);
            log::info("audio: device open, " + std::to_string(m.config.channels) + " channels");
            return Driver::Device;
        }
        log::warn("audio: no audio device (" + error + "); playing silently");
    }
    m.backend = detail::makeSilentBackend();
    return Driver::Silent;
}

// The sources are halted while the old back end still exists, because halt() calls it. They stay
// live with their volume and loop flag, but need a new clip before they can play.
void AudioSystem::close() {
    Impl& m = *impl_;
    for (Source& s : m.sources) {
        if (s.live)
            m.halt(s);
        s.clip = ClipId{};  // the clips go with the back end
    }
    m.clips.clear();
    m.clipsByPath.clear();
    m.backend = detail::makeSilentBackend();
}

Driver AudioSystem::driver() const {
    return impl_->backend->driver();
}

ClipId AudioSystem::loadClip(const std::filesystem::path& path) {
    Impl& m = *impl_;
    std::filesystem::path full;
    if (!m.resolve(path, &full)) {
        log::error("audio: clip path \"" + path.string() + "\" leaves the asset folder");
        return {};
    }
    // The key is the normalised path, so "a/../b.ogg" and "b.ogg" share one clip.
    if (const auto it = m.clipsByPath.find(full.string()); it != m.clipsByPath.end()) {
        return it->second;
    }
    std::string error;
    // The slot is taken up only after a successful load, so a failed one leaves no gap and may be
    // tried again. Slot 0 becomes id 1, since id 0 means no clip.
    const auto slot = static_cast<std::uint32_t>(m.clips.size());
    const std::optional<float> length = m.backend->load(full, slot, &error);
    if (!length) {
        log::error("audio: cannot load clip \"" + full.string() + "\": " + error);
        return {};
    }
    m.clips.push_back({full.string(), *length});
    const ClipId id{slot + 1};
    m.clipsByPath.emplace(full.string(), id);
    return id;
}

float AudioSystem::clipLength(ClipId clip) const {
    return impl_->lengthOf(clip);
}

// A live source holds its clip even while stopped. With clips 1 to 3 and only 2 held, slots 0 and
// 2 are emptied and the result is 2; the next clip loaded gets id 4.
int AudioSystem::releaseUnusedClips() {
    Impl& m = *impl_;
    std::vector<bool> held(m.clips.size(), false);
    for (const Source& s : m.sources) {
        if (s.live && s.clip && s.clip.value <= held.size()) held[s.clip.value - 1] = true;
    }
    int released = 0;
    for (std::uint32_t slot = 0; slot < m.clips.size(); ++slot) {
        Clip& c = m.clips[slot];
        if (held[slot] || c.path.empty()) continue;
        m.backend->unload(slot);
        // Must come before the slot is reset, which clears the path used as the key.
        m.clipsByPath.erase(c.path);
        c = Clip{};
        ++released;
    }
    return released;
}

SourceId AudioSystem::createSource() {
    Impl& m = *impl_;
    std::uint32_t index;
    if (!m.freeSources.empty()) {
        index = m.freeSources.back();
        m.freeSources.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m.sources.size());
        m.sources.emplace_back();
    }
    Source& s = m.sources[index];
    // Saved across the reset below; falling back to 1 could make an old id match the new source.
    const std::uint32_t generation = s.generation;
    s = Source{};
    s.generation = generation;
    s.live = true;
    return {index, generation};
}

void AudioSystem::destroySource(SourceId id) {
    Source* s = impl_->find(id);
    if (!s)
        return;
    impl_->halt(*s);
    s->live = false;
    // Makes existing ids of this slot stale. On overflow 0 is skipped, as it never names a source.
    if (++s->generation == 0)
        s->generation = 1;
    impl_->freeSources.push_back(id.index);
}

bool AudioSystem::isValid(SourceId id) const {
    return impl_->find(id) != nullptr;
}

void AudioSystem::setClip(SourceId id, ClipId clip) {
    Source* s = impl_->find(id);
    if (!s)
        return;
    // Halted first, so no channel goes on playing the old clip. This applies even if the same clip
    // is set again.
    impl_->halt(*s);
    s->clip = clip && clip.value <= impl_->clips.size() ? clip : ClipId{};
}

ClipId AudioSystem::clip(SourceId id) const {
    const Source* s = impl_->find(id);
    return s ? s->clip : ClipId{};
}

void AudioSystem::setVolume(SourceId id, float volume) {
    Source* s = impl_->find(id);
    if (!s)
        return;
    // std::clamp would let NaN through, so a value that is not finite becomes silence.
    s->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (s->channel >= 0)
        impl_->backend->setVolume(s->channel, impl_->audible(*s));
}

float AudioSystem::volume(SourceId id) const {
    const Source* s = impl_->find(id);
    return s ? s->volume : 0.0f;
}

void AudioSystem::setLoop(SourceId id, bool loop) {
    if (Source* s = impl_->find(id))
        s->loop = loop;
}

bool AudioSystem::loop(SourceId id) const {
    const Source* s = impl_->find(id);
    return s && s->loop;
}

void AudioSystem::play(SourceId id) {
    Impl& m = *impl_;
    Source* s = m.find(id);
    if (!s)
        return;
    m.halt(*s);
    if (!s->clip)
        return;
    s->playing = true;
    s->loopingNow = s->loop;
    s->startOrder = ++m.plays;
    // Taking a channel may stop another source, never this one: look it up again afterwards.
    const int channel = m.acquireChannel(id.index);
    s = m.find(id);
    s->channel = channel;
    if (channel >= 0) {
        // Set before the sound starts, so it does not begin at the volume of the channel's
        // previous user.
        m.backend->setVolume(channel, m.audible(*s));
        m.backend->play(channel, s->clip.value - 1, s->loopingNow);
    }
}

void AudioSystem::stop(SourceId id) {
    if (Source* s = impl_->find(id))
        impl_->halt(*s);
}

bool AudioSystem::isPlaying(SourceId id) const {
    const Source* s = impl_->find(id);
    return s && s->playing;
}

float AudioSystem::playTime(SourceId id) const {
    const Source* s = impl_->find(id);
    return s && s->playing ? static_cast<float>(s->time) : 0.0f;
}

// An empty or out-of-range clip is turned away before a source is created. After the sound stops,
// the id stays valid until the next update() destroys the source.
SourceId AudioSystem::playOneShot(ClipId clip, float volume) {
    if (!clip || clip.value > impl_->clips.size())
        return {};
    const SourceId id = createSource();
    impl_->find(id)->oneShot = true;
    setClip(id, clip);
    setVolume(id, volume);
    play(id);
    return id;
}

float AudioSystem::audibleVolume(SourceId id) const {
    const Source* s = impl_->find(id);
    return s && s->playing && s->channel >= 0 ? impl_->audible(*s) : 0.0f;
}

void AudioSystem::setMasterVolume(float volume) {
    impl_->master = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    impl_->applyVolumes();
}

float AudioSystem::masterVolume() const {
    return impl_->master;
}

void AudioSystem::setListenerEnabled(bool enabled) {
    impl_->listener = enabled;
    impl_->applyVolumes();
}

bool AudioSystem::listenerEnabled() const {
    return impl_->listener;
}

// Destroying a source here only marks its slot free and never resizes the vector, so the loop and
// its reference stay valid.
void AudioSystem::update(float realDt) {
    assert(realDt >= 0);
    Impl& m = *impl_;
    for (std::uint32_t i = 0; i < m.sources.size(); ++i) {
        Source& s = m.sources[i];
        if (!s.live)
            continue;
        if (s.playing) {
            s.time += realDt;
            const double length = m.lengthOf(s.clip);
            if (!s.loopingNow && s.time >= length - kEndTolerance) {
                m.halt(s);
            } else if (s.loopingNow && length > 0) {
                // Keeps the remainder, however long the step: in a 2 s loop, 1.75 s plus 0.5 s
                // gives 0.25 s. The length check above avoids a division by zero, which would give
                // NaN.
                s.time = std::fmod(s.time, length);
            }
        }
        // Also catches one-shots that were stopped, or lost their channel, since the last update.
        if (s.oneShot && !s.playing)
            destroySource({i, s.generation});
    }
}

// Includes sources that play without a channel, so the count can exceed the number of channels.
int AudioSystem::playingCount() const {
    return static_cast<int>(std::count_if(impl_->sources.begin(), impl_->sources.end(),
                                          [](const Source& s) { return s.live && s.playing; }));
}

}  // namespace sky::audio
