// The speed readout of the ground HUD: the player vehicle's speed in km/h, "R" added while it
// reverses. Bus stops and bays are easier to hit when the driver can see how fast the bus goes.
#pragma once

#include <string>

#include "app/engine/engine.h"
#include "app/ui/ui.h"

class VehicleSpeedometer : public sky::Component {
    SKY_COMPONENT(VehicleSpeedometer)
public:
    sky::Ref<sky::ui::Text> readout;

    void onUpdate() override;
    /// "23 km/h", or "5 km/h R" backwards, from a forward speed in m/s.
    static std::string format(float metresPerSecond);
};
