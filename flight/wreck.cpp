/*
 * Requests a level fail some time after the wreck is enabled, and separately keeps a camera turned
 * towards a point.
 */
#include "flight/wreck.h"

#include "app/scenedata/registry.h"
#include "flight/level_link.h"

void Wreck::onEnabled() { startSequence(failLater()); }

sky::Sequence Wreck::failLater() {
    co_await sky::waitSeconds(kFailDelaySeconds);
    sky::flight::requestLevelFail();
}

void WreckCamera::onUpdate() {
    // Recomputed each update, so the view follows if either end moves; an empty point leaves the
    // rotation alone.
    if (lookAtPoint) transform().lookAt(lookAtPoint->transform().position());
}

SKY_REGISTER_COMPONENT(Wreck, [](sky::data::TypeBuilder<Wreck>&) {});
SKY_REGISTER_COMPONENT(WreckCamera, [](sky::data::TypeBuilder<WreckCamera>& t) {
    t.field("lookAtPoint", &WreckCamera::lookAtPoint);
});
