/*
 * Halts and releases a path follower as the player enters and leaves the volume on the same
 * object. The two zone types share their entry behaviour and differ only in what lets the traffic
 * go on.
 */
#include "flight/traffic_pause_zones.h"

#include <string>

#include "app/packages/paths/paths.h"
#include "app/scenedata/registry.h"

namespace {

// The follower that moves the zone's own object; a zone without one is bad scene data.
sky::PathFollower* ownFollower(sky::Component& zone) {
    auto* follower = zone.object().component<sky::PathFollower>();
    if (!follower) {
        sky::log::error(std::string(zone.typeName()) + " on '" + zone.object().name() +
                        "': the object has no PathFollower");
    }
    return follower;
}

// Tests the collider's own object; a tag on its root alone is not enough.
bool isPlayer(const sky::Collider& other) { return other.object().compareTag("Player"); }

}  // namespace

void TrafficPauseZone::onTriggerEnter(sky::Collider& other) {
    if (!isPlayer(other)) return;
    if (auto* f = ownFollower(*this)) f->pause();
}

void TrafficPauseZone::onTriggerExit(sky::Collider& other) {
    if (!isPlayer(other)) return;
    if (auto* f = ownFollower(*this)) f->resume();
}

void TrafficYieldZone::onTriggerEnter(sky::Collider& other) {
    if (!isPlayer(other)) return;
    if (auto* f = ownFollower(*this)) f->pause();
}

// Leaves out the player check on purpose of its rule: any collider's exit resumes the follower.
void TrafficYieldZone::onTriggerExit(sky::Collider&) {
    if (auto* f = ownFollower(*this)) f->resume();
}

SKY_REGISTER_COMPONENT(TrafficPauseZone, [](sky::data::TypeBuilder<TrafficPauseZone>&) {});
SKY_REGISTER_COMPONENT(TrafficYieldZone, [](sky::data::TypeBuilder<TrafficYieldZone>&) {});
