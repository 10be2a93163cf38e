/*
 * Gives its own speed to any path follower that enters, and schedules the removal of those
 * entering a zone with the removal name.
 */
#include "flight/traffic_speed_zone.h"

#include "app/packages/paths/paths.h"
#include "app/scenedata/registry.h"

void TrafficSpeedZone::onTriggerEnter(sky::Collider& other) {
    auto* follower = other.object().component<sky::PathFollower>();
    if (!follower) return;
    follower->speed = speed;
    // Removal is delayed, so the follower first travels on at the new speed.
    if (object().name() == kRemovalZoneName) world().destroy(other.object(), kRemoveAfter);
}

SKY_REGISTER_COMPONENT(TrafficSpeedZone, [](sky::data::TypeBuilder<TrafficSpeedZone>& t) {
    t.field("speed", &TrafficSpeedZone::speed);
});
