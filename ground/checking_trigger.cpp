/*
 * Keeps isTrigger true while a "ParkingSpot" collider overlaps. With two overlapping spots,
 * leaving one clears the flag until the next stay call sets it again.
 */
#include "ground/checking_trigger.h"

#include "app/physics/components.h"
#include "app/scenedata/registry.h"

void CheckingTrigger::onTriggerStay(sky::Collider& other) {
    if (other.object().compareTag("ParkingSpot")) isTrigger = true;
}

void CheckingTrigger::onTriggerExit(sky::Collider& other) {
    if (other.object().compareTag("ParkingSpot")) isTrigger = false;
}

SKY_REGISTER_COMPONENT(CheckingTrigger, [](sky::data::TypeBuilder<CheckingTrigger>& t) {
    t.field("isTrigger", &CheckingTrigger::isTrigger);
});
