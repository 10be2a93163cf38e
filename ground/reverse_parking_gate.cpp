/*
 * Polls the world's VehicleParking each update and activates the target once reverseParked is set.
 */
#include "ground/reverse_parking_gate.h"

#include "app/scenedata/registry.h"
#include "ground/vehicle_parking.h"

void ReverseParkingGate::onUpdate() {
    if (opened) return;
    auto* parking = world().findComponent<VehicleParking>();
    if (!parking || !parking->reverseParked) return;
    // Set before the target is resolved, so a missing target logs one error instead of one per
    // update.
    opened = true;
    if (auto* t = target.get()) {
        t->setActive(true);
    } else {
        sky::log::error("ReverseParkingGate on '" + object().name() + "': no target to open");
    }
}

SKY_REGISTER_COMPONENT(ReverseParkingGate, [](sky::data::TypeBuilder<ReverseParkingGate>& t) {
    t.field("target", &ReverseParkingGate::target);
});
