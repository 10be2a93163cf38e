#include "ground/parking_trigger.h"

#include "app/packages/minimap/minimap.h"

#include "app/physics/components.h"
#include "app/scenedata/registry.h"

void ParkingTrigger::onTriggerEnter(sky::Collider& other) {
    if (once) return;
    if (other.object().compareTag("FrontTrigger")) {
        FrontTrigger = true;
        once = true;
    } else if (other.object().compareTag("BackTrigger")) {
        BackTrigger = true;
        once = true;
    }
}

void ParkingTrigger::onTriggerExit(sky::Collider& other) {
    if (other.object().compareTag("FrontTrigger")) once = false;
}

void ParkingTrigger::onDisabled() {
    // The marker belongs to the minimap package, reached by its registered name so that the
    // spot works (without a marker) in builds that leave the minimap out.
    if (auto* marker = object().component<sky::MinimapItem>()) {
        marker->DestroyItem(true);
    }
}

SKY_REGISTER_COMPONENT(ParkingTrigger, [](sky::data::TypeBuilder<ParkingTrigger>& t) {
    t.field("BackTrigger", &ParkingTrigger::BackTrigger);
    t.field("FrontTrigger", &ParkingTrigger::FrontTrigger);
    t.field("once", &ParkingTrigger::once);
});
