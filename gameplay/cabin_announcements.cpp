/*
 * Plays a random clip for a stage of the flight. The three public announcements differ only in the
 * list they hand to a shared picker, which sets the clip on the object's audio source and restarts
 * it.
 */
#include "gameplay/cabin_announcements.h"

#include "app/audio/components.h"

void CabinAnnouncements::playPreTakeOff() {
    playRandom(preTakeOff);
}
void CabinAnnouncements::playInFlight() {
    playRandom(inFlight);
}
void CabinAnnouncements::playPreLanding() {
    playRandom(preLanding);
}

void CabinAnnouncements::playRandom(const std::vector<sky::data::AssetRef>& clips) {
    // An empty list is accepted quietly and leaves the source's current clip playing.
    if (clips.empty())
        return;
    auto* source = object().component<sky::AudioSource>();
    if (!source) {
        sky::log::warn("VoiceOverHandler on '" + object().name() + "' has no audio source");
        return;
    }
    // The index has to stay below the list's size; the check for an empty list above also
    // guarantees there is something to draw from.
    int index = world().random().range(0, static_cast<int>(clips.size()));
    source->setClip(clips[static_cast<std::size_t>(index)]);
    restartClip();
}

void CabinAnnouncements::restartClip() {
    auto* source = object().component<sky::AudioSource>();
    if (!source)
        return;
    // Stopping first makes a source that is already playing begin again.
    source->stop();
    source->play();
}

SKY_REGISTER_COMPONENT(CabinAnnouncements, [](sky::data::TypeBuilder<CabinAnnouncements>& t) {
    t.field("preTakeOff", &CabinAnnouncements::preTakeOff);
    t.field("inFlight", &CabinAnnouncements::inFlight);
    t.field("preLanding", &CabinAnnouncements::preLanding);
    t.op("playPreTakeOff", &CabinAnnouncements::playPreTakeOff);
    t.op("playInFlight", &CabinAnnouncements::playInFlight);
    t.op("playPreLanding", &CabinAnnouncements::playPreLanding);
    t.op("restartClip", &CabinAnnouncements::restartClip);
});
