/*
 * Plays a random voice line from the list for a flight phase. The three phase methods pass their
 * list to playRandom(), which puts a clip on the object's audio source and hands over to
 * playAudio(). Scene data fills the lists and can call the operations by name.
 */
#include "gameplay/voice_over_handler.h"

#include "app/audio/components.h"

void VoiceOverHandler::playPreTakeOff() {
    playRandom(preTakeOff);
}
void VoiceOverHandler::playPostTakeOff_Meal() {
    playRandom(postTakeOff_Meal);
}
void VoiceOverHandler::playPreLanding() {
    playRandom(preLanding);
}

void VoiceOverHandler::playRandom(const std::vector<sky::data::AssetRef>& clips) {
    if (clips.empty())
        return;
    auto* source = object().component<sky::AudioSource>();
    if (!source) {
        sky::log::warn("VoiceOverHandler on '" + object().name() + "' has no audio source");
        return;
    }
    // The upper bound is excluded: three clips give index 0, 1 or 2. The empty list has been
    // turned away above.
    int index = world().random().range(0, static_cast<int>(clips.size()));
    source->setClip(clips[static_cast<std::size_t>(index)]);
    playAudio();
}

void VoiceOverHandler::playAudio() {
    auto* source = object().component<sky::AudioSource>();
    if (!source)
        return;
    // Stopping first cuts off a line still being spoken, so the clip starts from its beginning.
    source->stop();
    source->play();
}

SKY_REGISTER_COMPONENT(VoiceOverHandler, [](sky::data::TypeBuilder<VoiceOverHandler>& t) {
    t.field("preTakeOff", &VoiceOverHandler::preTakeOff);
    t.field("postTakeOff_Meal", &VoiceOverHandler::postTakeOff_Meal);
    t.field("preLanding", &VoiceOverHandler::preLanding);
    t.op("playPreTakeOff", &VoiceOverHandler::playPreTakeOff);
    t.op("playPostTakeOff_Meal", &VoiceOverHandler::playPostTakeOff_Meal);
    t.op("playPreLanding", &VoiceOverHandler::playPreLanding);
    t.op("playAudio", &VoiceOverHandler::playAudio);
});
