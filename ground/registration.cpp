/*
 * Enters the ground-driving component types into the registry that the caller passes in, and keeps
 * no state of its own.
 */
#include "ground/registration.h"

#include "ground/vehicle_end.h"
#include "ground/fare_dialog_switch.h"
#include "ground/fare_dialog.h"
#include "ground/clumsy_driver.h"
#include "ground/driving_bot.h"
#include "ground/boarding_point.h"
#include "ground/vehicle_parking.h"
#include "ground/vehicle_speedometer.h"
#include "ground/spot_entry.h"
#include "ground/spot_marker_fade.h"
#include "ground/parking_panel.h"
#include "ground/passenger_boarding.h"
#include "ground/reverse_parking_gate.h"
#include "ground/respawn_zone.h"

// A further ground component needs its header included above and an add line here. ParkingPanel
// and PassengerBoarding describe their fields and operations beside their own code; this call only
// adds the types.
void registerGroundComponents(sky::data::Registry& registry) {
    registry.add<VehicleEnd>();
    registry.add<FareDialogSwitch>();
    registry.add<FareDialog>();
    registry.add<DrivingBot>();
    registry.add<ClumsyDriver>();
    registry.add<BoardingPoint>();
    registry.add<VehicleParking>();
    registry.add<SpotEntry>();
    registry.add<SpotMarkerFade>();
    registry.add<ParkingPanel>();
    registry.add<PassengerBoarding>();
    registry.add<RespawnZone>();
    registry.add<ReverseParkingGate>();
    registry.add<VehicleSpeedometer>();
}
