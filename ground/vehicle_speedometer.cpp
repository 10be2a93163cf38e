/*
 * Writes the player vehicle's speed to a HUD text each update. If the text, controller, vehicle or
 * rig is missing, nothing is written and the last readout stays.
 */
#include "ground/vehicle_speedometer.h"

#include <cmath>

#include "app/packages/vehicle/vehicle_component.h"
#include "app/scenedata/registry.h"
#include "gameplay/gameplay_controller.h"

std::string VehicleSpeedometer::format(float metresPerSecond) {
    const int kmh = static_cast<int>(std::lround(std::abs(metresPerSecond) * 3.6f));
    // -1.4 m/s gives "5 km/h R"; -0.2 gives "1 km/h" without the R, so slight backward drift does
    // not show as reversing.
    return std::to_string(kmh) + " km/h" + (metresPerSecond < -0.3f && kmh > 0 ? " R" : "");
}

void VehicleSpeedometer::onUpdate() {
    auto* text = readout.get();
    auto* g = GameplayController::instance.get();
    sky::SceneObject* vehicle = g ? g->player.get() : nullptr;
    auto* rig = vehicle ? vehicle->component<sky::VehicleRig>() : nullptr;
    if (!text || !rig) return;
    text->setText(format(rig->speed()));
}

SKY_REGISTER_COMPONENT(VehicleSpeedometer, [](sky::data::TypeBuilder<VehicleSpeedometer>& t) {
    t.field("readout", &VehicleSpeedometer::readout);
});
