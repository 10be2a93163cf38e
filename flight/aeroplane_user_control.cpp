// Both control adapters: each reads the virtual axes every physics step and drives the flight
// model on its own object.
#include <algorithm>

#include "app/input/input.h"
#include "app/scenedata/registry.h"
#include "flight/aeroplane_user_control_2axis.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "flight/flight_math.h"
#include "flight/mobile_adjustment.h"

namespace {

// Without an input service the axis reads 0, so the adapters see centred controls.
float readAxis(const sky::World& world, const char* name) {
    auto* in = world.service<sky::input::InputState>();
    return in ? in->axis(name) : 0.f;
}

}  // namespace

void AeroplaneUserControl2Axis::onCreated() {
    m_Aeroplane = object().component<AeroplaneController>();
}

void AeroplaneUserControl2Axis::onFixedUpdate() {
    if (!m_Aeroplane) return;
    float roll = readAxis(world(), "Horizontal");
    float pitch = readAxis(world(), "Vertical");
    auto* in = world().service<sky::input::InputState>();
    bool airBrakes = in && in->buttonHeld("Fire1");
    float throttle = airBrakes ? -1.f : 1.f;
    sky::flight::adjustForMobileControls(*m_Aeroplane, maxRollAngle, maxPitchAngle, roll, pitch);
    // The target is 1, or 0 with the air brakes held, and the input is its distance from the
    // current throttle. At throttle 0.7 that gives 0.3 without brakes and -0.7 with them,
    // shrinking to 0 as the target is reached.
    throttle = std::clamp((throttle * 0.5f + 0.5f) - m_Aeroplane->Throttle(), -1.f, 1.f);
    m_Aeroplane->Move(roll, pitch, 0, throttle, airBrakes);
}

void AeroplaneUserControl4Axis::onCreated() {
    m_Aeroplane = object().component<AeroplaneController>();
    // This axis is read below as the throttle input; zeroing it keeps a value left in the input
    // state from moving the throttle on the first step.
    if (auto* in = world().service<sky::input::InputState>()) in->setAxis("Vertical", 0);
}

void AeroplaneUserControl4Axis::onFixedUpdate() {
    if (!m_Aeroplane) return;
    float roll = readAxis(world(), "Mouse X");
    float pitch = readAxis(world(), "Mouse Y");
    m_Yaw = readAxis(world(), "Horizontal");
    m_Throttle = readAxis(world(), "Vertical");
    sky::flight::adjustForMobileControls(*m_Aeroplane, maxRollAngle, maxPitchAngle, roll, pitch);
    // The air brake argument is fixed at false, so in this mode the player slows down through a
    // negative throttle input.
    m_Aeroplane->Move(roll, pitch, m_Yaw, m_Throttle, false);
    sky::log::info(sky::flight::formatFloat(readAxis(world(), "Vertical")));
}

SKY_REGISTER_COMPONENT(AeroplaneUserControl2Axis,
                       [](sky::data::TypeBuilder<AeroplaneUserControl2Axis>& t) {
                           t.field("maxRollAngle", &AeroplaneUserControl2Axis::maxRollAngle);
                           t.field("maxPitchAngle", &AeroplaneUserControl2Axis::maxPitchAngle);
                       });

// Just the two limits are registered: m_Aeroplane is looked up on creation, and m_Yaw and
// m_Throttle are overwritten on each step.
SKY_REGISTER_COMPONENT(AeroplaneUserControl4Axis,
                       [](sky::data::TypeBuilder<AeroplaneUserControl4Axis>& t) {
                           t.field("maxRollAngle", &AeroplaneUserControl4Axis::maxRollAngle);
                           t.field("maxPitchAngle", &AeroplaneUserControl4Axis::maxPitchAngle);
                       });
