/*
 * Runs the boat on the same object only while the player is inside the trigger, by enabling and
 * disabling its component.
 */
#include "flight/zone_plane_trigger.h"

#include "ambience/boat.h"

#include "app/scenedata/registry.h"

void PlaneTrigger::onTriggerEnter(sky::Collider& other) {
    if (other.object().compareTag("Player")) setBoatRunning(true);
}

void PlaneTrigger::onTriggerExit(sky::Collider& other) {
    if (other.object().compareTag("Player")) setBoatRunning(false);
}

// Before the first entry the boat keeps the enabled state it was given elsewhere; nothing here
// sets it at start.
void PlaneTrigger::setBoatRunning(bool running) {
    Boat* boat = object().component<Boat>();
    if (!boat) {
        sky::log::error("PlaneTrigger on '" + object().name() + "': the object has no Boat");
        return;
    }
    boat->setEnabled(running);
}

SKY_REGISTER_COMPONENT(PlaneTrigger, [](sky::data::TypeBuilder<PlaneTrigger>&) {});
