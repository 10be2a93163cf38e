// Tilt-and-buttons mode: device tilt ("Mouse X", "Mouse Y") sets the desired bank and pitch,
// "Horizontal" is the yaw input and "Vertical" (the throttle bar) the throttle rate.
#pragma once

#include "app/engine/engine.h"
#include "flight/aeroplane_controller.h"
#include "core/flight_hooks.h"

class AeroplaneUserControl4Axis : public sky::Component, public sky::TiltControlHooks {
    SKY_COMPONENT(AeroplaneUserControl4Axis)
public:
    float maxRollAngle = 80;
    float maxPitchAngle = 80;
    sky::Ref<AeroplaneController> m_Aeroplane;
    float m_Throttle = 0;  ///< "Vertical" of the current step
    float m_Yaw = 0;       ///< "Horizontal" of the current step

    void onCreated() override;
    void onFixedUpdate() override;
};
