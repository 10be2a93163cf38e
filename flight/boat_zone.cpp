/*
 * Switches the Boat on its own object on when a Player-tagged collider enters and off when one
 * leaves.
 */
#include "flight/boat_zone.h"

#include "ambience/boat.h"

#include "app/scenedata/registry.h"

void BoatZone::onTriggerEnter(sky::Collider& other) {
    if (other.object().compareTag("Player")) setBoatRunning(true);
}

void BoatZone::onTriggerExit(sky::Collider& other) {
    if (other.object().compareTag("Player")) setBoatRunning(false);
}

void BoatZone::setBoatRunning(bool running) {
    Boat* boat = object().component<Boat>();
    if (!boat) {
        sky::log::error("PlaneTrigger on '" + object().name() + "': the object has no Boat");
        return;
    }
    // Only the component is switched, not the object that also carries this zone.
    boat->setEnabled(running);
}

SKY_REGISTER_COMPONENT(BoatZone, [](sky::data::TypeBuilder<BoatZone>&) {});
