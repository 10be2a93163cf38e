// Joystick mode: the on-screen joystick ("Horizontal", "Vertical") sets the desired bank and
// pitch, the throttle runs up by itself and "Fire1" held runs it down. Never yaws.
#pragma once

#include "app/engine/engine.h"
#include "flight/aeroplane_controller.h"
#include "core/flight_hooks.h"

class JoystickControl : public sky::Component, public sky::JoystickControlHooks {
    SKY_COMPONENT(JoystickControl)
public:
    float maxRollAngle = 80;   ///< degrees of bank at full deflection
    float maxPitchAngle = 80;  ///< degrees of pitch at full deflection
    sky::Ref<AeroplaneController> flightModel;

    void onCreated() override;
    void onEnabled() override;
    void onFixedUpdate() override;
};
