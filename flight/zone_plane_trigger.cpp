#include "flight/zone_plane_trigger.h"

#include "app/scenedata/registry.h"

void PlaneTrigger::onTriggerEnter(sky::Collider& other) {
    if (other.object().compareTag("Player")) setBoatRunning(true);
}

void PlaneTrigger::onTriggerExit(sky::Collider& other) {
    if (other.object().compareTag("Player")) setBoatRunning(false);
}

// The boat's motion lives in the ambience library, which is built after this one; the
// component is reached by its registered name so flight does not link ambience.
void PlaneTrigger::setBoatRunning(bool running) {
    sky::Component* boat = object().componentByName("Boat");
    if (!boat) {
        sky::log::error("PlaneTrigger on '" + object().name() + "': the object has no Boat");
        return;
    }
    boat->setEnabled(running);
}

SKY_REGISTER_COMPONENT(PlaneTrigger, [](sky::data::TypeBuilder<PlaneTrigger>&) {});
