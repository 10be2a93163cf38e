// Both control adapters: each reads the virtual axes every physics step and drives the flight
// model on its own object.
#include <algorithm>

#include "app/input/input.h"
#include "app/scenedata/registry.h"
#include "flight/joystick_control.h"
#include "flight/tilt_control.h"
#include "flight/flight_math.h"
#include "flight/mobile_adjustment.h"

namespace {

float readAxis(const sky::World& world, const char* name) {
    auto* in = world.service<sky::input::InputState>();
    return in ? in->axis(name) : 0.f;
}

}  // namespace

void JoystickControl::onCreated() {
    flightModel = object().component<AeroplaneController>();
}

// Switched on by the control-mode button: the throttle bar it replaces left its own value in
// "Vertical" (and a held tilt mode's yaw in "Horizontal"), which would outweigh the stick and
// the keys; the axes start from the joystick's neutral.
void JoystickControl::onEnabled() {
    if (auto* in = world().service<sky::input::InputState>()) {
        in->setAxis("Horizontal", 0);
        in->setAxis("Vertical", 0);
    }
}

void JoystickControl::onFixedUpdate() {
    if (!flightModel) return;
    float roll = readAxis(world(), "Horizontal");
    float pitch = readAxis(world(), "Vertical");
    auto* in = world().service<sky::input::InputState>();
    bool airBrakes = in && in->buttonHeld("Fire1");
    float throttle = airBrakes ? -1.f : 1.f;
    sky::flight::adjustForMobileControls(*flightModel, maxRollAngle, maxPitchAngle, roll, pitch);
    throttle = std::clamp((throttle * 0.5f + 0.5f) - flightModel->currentThrottle(), -1.f, 1.f);
    flightModel->move(roll, pitch, 0, throttle, airBrakes);
}

void TiltControl::onCreated() {
    flightModel = object().component<AeroplaneController>();
    if (auto* in = world().service<sky::input::InputState>()) in->setAxis("Vertical", 0);
}

void TiltControl::onFixedUpdate() {
    if (!flightModel) return;
    float roll = readAxis(world(), "Mouse X");
    float pitch = readAxis(world(), "Mouse Y");
    yawInput = readAxis(world(), "Horizontal");
    throttleInput = readAxis(world(), "Vertical");
    sky::flight::adjustForMobileControls(*flightModel, maxRollAngle, maxPitchAngle, roll, pitch);
    flightModel->move(roll, pitch, yawInput, throttleInput, false);
    sky::log::info(sky::flight::formatFloat(readAxis(world(), "Vertical")));
}

SKY_REGISTER_COMPONENT(JoystickControl,
                       [](sky::data::TypeBuilder<JoystickControl>& t) {
                           t.field("maxRollAngle", &JoystickControl::maxRollAngle);
                           t.field("maxPitchAngle", &JoystickControl::maxPitchAngle);
                       });

SKY_REGISTER_COMPONENT(TiltControl,
                       [](sky::data::TypeBuilder<TiltControl>& t) {
                           t.field("maxRollAngle", &TiltControl::maxRollAngle);
                           t.field("maxPitchAngle", &TiltControl::maxPitchAngle);
                       });
