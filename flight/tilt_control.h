// Tilt-and-buttons mode: device tilt ("Mouse X", "Mouse Y") sets the desired bank and pitch,
// "Horizontal" is the yaw input and "Vertical" (the throttle bar) the throttle rate.
#pragma once

#include "app/engine/engine.h"
#include "flight/aeroplane_controller.h"
#include "core/flight_hooks.h"

class TiltControl : public sky::Component, public sky::TiltControlHooks {
    SKY_COMPONENT(TiltControl)
public:
    float maxRollAngle = 80;
    float maxPitchAngle = 80;
    sky::Ref<AeroplaneController> flightModel;
    float throttleInput = 0;  ///< "Vertical" of the current step
    float yawInput = 0;       ///< "Horizontal" of the current step

    void onCreated() override;
    void onFixedUpdate() override;
};
