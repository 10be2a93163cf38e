/*
 * Code for the wreck: a delayed request to fail the level, started on enabling, and a look-at for
 * its camera.
 */
#include "flight/damaged_plane.h"

#include "app/scenedata/registry.h"
#include "flight/level_link.h"

void OnDamagedPlaneEnabled::onEnabled() { startSequence(failLater()); }

sky::Sequence OnDamagedPlaneEnabled::failLater() {
    co_await sky::waitSeconds(kFailDelaySeconds);
    sky::flight::requestLevelFail();
}

void DamagedPlaneLookAt::onUpdate() {
    // Aimed again every frame, so the view follows if either object moves; an unset destination
    // leaves the rotation alone.
    if (lookAtDestination) transform().lookAt(lookAtDestination->transform().position());
}

SKY_REGISTER_COMPONENT(OnDamagedPlaneEnabled, [](sky::data::TypeBuilder<OnDamagedPlaneEnabled>&) {});
SKY_REGISTER_COMPONENT(DamagedPlaneLookAt, [](sky::data::TypeBuilder<DamagedPlaneLookAt>& t) {
    t.field("lookAtDestination", &DamagedPlaneLookAt::lookAtDestination);
});
