/*
 * Sets the speed of path followers that enter, ignoring everything else, and removes them after a
 * delay if the zone bears the removal name.
 */
#include "flight/zone_speed_up.h"

#include "app/packages/paths/paths.h"
#include "app/scenedata/registry.h"

void SpeedUp::onTriggerEnter(sky::Collider& other) {
    auto* follower = other.object().component<sky::PathFollower>();
    if (!follower) return;
    follower->speed = speed;
    if (object().name() == kRemovalZoneName) world().destroy(other.object(), kRemoveAfter);
}

SKY_REGISTER_COMPONENT(SpeedUp, [](sky::data::TypeBuilder<SpeedUp>& t) {
    t.field("speed", &SpeedUp::speed);
});
