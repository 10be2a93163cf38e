/*
 * Tracks whether this trigger touches a collider tagged ParkingSpot: each stay callback sets the
 * flag again, and an exit clears it.
 */
#include "ground/vehicle_end.h"

#include "app/physics/components.h"
#include "app/scenedata/registry.h"

void VehicleEnd::onTriggerStay(sky::Collider& other) {
    if (other.object().compareTag("ParkingSpot")) inSpot = true;
}

void VehicleEnd::onTriggerExit(sky::Collider& other) {
    if (other.object().compareTag("ParkingSpot")) inSpot = false;
}

SKY_REGISTER_COMPONENT(VehicleEnd, [](sky::data::TypeBuilder<VehicleEnd>& t) {
    t.field("inSpot", &VehicleEnd::inSpot);
});
