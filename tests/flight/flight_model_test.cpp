// The flight model and its two control adapters: kinematic release, inputs from the virtual
// axes in both modes, calibration, braking, speed readouts and altitude.
#include <gtest/gtest.h>

#include <cmath>

#include "flight/aeroplane_controller.h"
#include "flight/joystick_control.h"
#include "flight/tilt_control.h"
#include "flight_world.h"

namespace sky::test {
namespace {

constexpr float kDeg = 3.14159265f / 180.f;

struct ModelWorld {
    FlightWorld w{3};
    SceneObject* plane = nullptr;
    AeroplaneController* model = nullptr;
    Rigidbody* body = nullptr;

    // mode 4: tilt-and-buttons adapter enabled; 2: joystick; 0: no adapter.
    explicit ModelWorld(int mode, bool kinematic = false, glm::vec3 pos = {0, 50, 0}) {
        w.ground({2000, 2000});
        plane = &w.bareAeroplane(pos, false, kinematic);
        body = plane->component<Rigidbody>();
        model = &plane->addComponent<AeroplaneController>();
        auto& tilt = plane->addComponent<TiltControl>();
        auto& stick = plane->addComponent<JoystickControl>();
        tilt.setEnabled(mode == 4);
        stick.setEnabled(mode == 2);
        w.steps(1);  // components start; the adapters first run in the next step
    }
};

// The body leaves its fixed start on the first step the throttle exceeds 0.2 (0.006 a step at
// full throttle rate), and is released again on every later step while it stays above.
TEST(FlightModel, KinematicReleaseAtThrottleAboveTwoTenths) {
    struct Case { int fullSteps; bool released; };
    for (Case c : {Case{33, false}, Case{34, true}}) {
        ModelWorld m(4, true);
        log::startCapture();
        m.w.input.setAxis("Vertical", 1);
        m.w.steps(c.fullSteps);
        m.w.input.setAxis("Vertical", 0);
        m.w.steps(50);  // holding the throttle changes nothing
        EXPECT_EQ(!m.body->kinematic(), c.released) << c.fullSteps << " steps, throttle " << m.model->currentThrottle();
        EXPECT_EQ(log::capturedContains("kinematic off"), c.released);
        if (c.released) {
            m.body->setKinematic(true);  // as a level end does
            m.w.steps(1);
            EXPECT_FALSE(m.body->kinematic()) << "released again while the throttle is above 0.2";
        } else {
            EXPECT_FLOAT_EQ(m.plane->transform().position().y, 50.f) << "held in place";
        }
        log::stopCapture();
    }
}

// What each adapter hands the flight model for given axes, with the aeroplane at rest (so no
// torque changes its attitude between steps).
TEST(ControlAdapters, CommandsFromAxes) {
    struct Case {
        const char* what;
        int mode;
        float horizontal, vertical, mouseX, mouseY, bankDegrees;
        float roll, pitch, yaw, throttle;
    };
    const Case cases[] = {
        {"stick centred in a 30 deg bank", 2, 0, 0, 0, 0, 30, -30 * kDeg, -0.125f, 0, 0.994f},
        {"stick full right, wings level", 2, 1, 0, 0, 0, 0, 1, 0, 0, 0.994f},
        {"stick: Horizontal never yaws", 2, -0.5f, 0, 0, 0, 0, -40 * kDeg, 0, 0, 0.994f},
        {"stick pitch: desired attitude", 2, 0, 0.25f, 0, 0, 0, 0, 20 * kDeg, 0, 0.994f},
        {"tilt bank, yaw passes unchanged", 4, 0.7f, 0, 0.5f, 0, 0, 40 * kDeg, 0, 0.7f, 0},
        {"tilt pitch, throttle closing", 4, 0, -1, 0, -0.25f, 0, 0, -20 * kDeg, 0, -1},
        {"tilt centred in a bank", 4, 0, 0, 0, 0, -30, 30 * kDeg, -0.125f, 0, 0},
    };
    for (const Case& c : cases) {
        ModelWorld m(c.mode, true);
        m.body->teleport(m.plane->transform().position(),
                         glm::angleAxis(-c.bankDegrees * kDeg, glm::vec3(0, 0, 1)));
        m.w.input.setAxis("Horizontal", c.horizontal);
        m.w.input.setAxis("Vertical", c.vertical);
        m.w.input.setAxis("Mouse X", c.mouseX);
        m.w.input.setAxis("Mouse Y", c.mouseY);
        m.w.steps(2);
        EXPECT_NEAR(m.model->rollAngle(), c.bankDegrees * kDeg, 1e-4) << c.what;
        EXPECT_NEAR(m.model->lastRollInput(), c.roll, 1e-3) << c.what;
        EXPECT_NEAR(m.model->lastPitchInput(), c.pitch, 1e-3) << c.what;
        EXPECT_NEAR(m.model->lastYawInput(), c.yaw, 1e-6) << c.what;
        EXPECT_NEAR(m.model->lastThrottleInput(), c.throttle, 1e-3) << c.what;
    }
}

// Joystick mode runs the throttle up by itself (past 0.9 in about 7.7 s) and "Fire1" runs it
// down; switching to tilt mode with the bar in the middle keeps the throttle where it is.
TEST(ControlAdapters, JoystickThrottleAndModeSwitch) {
    ModelWorld m(2, true);
    m.w.seconds(7.6);
    EXPECT_LT(m.model->currentThrottle(), 0.9f);
    m.w.seconds(0.2);
    EXPECT_GT(m.model->currentThrottle(), 0.9f);

    auto* stick = m.plane->component<JoystickControl>();
    auto* tilt = m.plane->component<TiltControl>();
    stick->setEnabled(false);
    tilt->setEnabled(true);
    m.w.input.setAxis("Vertical", 0);
    float before = m.model->currentThrottle();
    m.w.seconds(2);
    EXPECT_FLOAT_EQ(m.model->currentThrottle(), before);

    tilt->setEnabled(false);
    stick->setEnabled(true);
    m.w.input.setButton("Fire1", true);
    m.w.seconds(10);
    EXPECT_LT(m.model->currentThrottle(), 0.05f);
}

// The calibration offset comes off every pitch input before clamping and before the test for
// "no pitch input" that switches auto-levelling on (the aeroplane is 10 degrees nose up).
TEST(FlightModel, PitchCalibration) {
    struct Case { float offset, pitchIn, expected; };
    for (Case c : {Case{0.3f, 0, -0.3f}, Case{0.3f, 0.3f, 10 * kDeg * 0.2f}, Case{0.5f, -1, -1}}) {
        ModelWorld m(0, true);
        m.body->teleport(m.plane->transform().position(),
                         glm::angleAxis(-10 * kDeg, glm::vec3(1, 0, 0)));
        m.model->setTiltCalibration(c.offset);
        m.model->move(0, c.pitchIn, 0, 0, false);  // measures the attitude
        m.model->move(0, c.pitchIn, 0, 0, false);
        EXPECT_NEAR(m.model->lastPitchInput(), c.expected, 1e-4) << c.offset << " / " << c.pitchIn;
    }
}

TEST(FlightModel, OnlyApplyingBrakesRaisesDrag) {
    ModelWorld m(0);
    m.body->setVelocity({0, 0, 10});
    m.model->move(0, 0, 0, 0, true);
    EXPECT_NEAR(m.body->drag, 10 * 0.001f, 1e-5) << "the airBrakes argument does nothing";
    m.model->setAirBrakes(true);
    m.model->move(0, 0, 0, 0, false);
    EXPECT_NEAR(m.body->drag, (10 * 0.001f) * 3, 1e-4);
    m.model->setAirBrakes(false);
    m.model->move(0, 0, 0, 0, false);
    EXPECT_NEAR(m.body->drag, 10 * 0.001f, 1e-4);
}

TEST(FlightModel, SpeedReadoutsNeverNegative) {
    struct Case { glm::vec3 v; float forward; };
    for (Case c : {Case{{0, 0, 12}, 12}, Case{{0, 0, -12}, 0}, Case{{5, 0, 0}, 0}}) {
        ModelWorld m(0);
        m.body->setVelocity(c.v);
        m.model->move(0, 0, 0, 0, false);
        EXPECT_NEAR(m.model->forwardSpeed(), c.forward, 1e-4);
        EXPECT_NEAR(m.model->doubleSpeed(), 2 * c.forward, 1e-4);
    }
}

// The altitude ray starts 10 units below the aeroplane: closer to the ground than that it
// starts inside the ground and reports the next surface below, or the world height.
// The altitude is the height of the aeroplane's lowest part (its 2 m hull reaches 1 m below the
// origin) above the ground straight below, measured past the aeroplane's own colliders; one
// held at its start within reach of the ground settles onto it and reads 0.
TEST(FlightModel, Altitude) {
    struct Case { const char* what; float height; bool held; float altitude; glm::vec3 settled; };
    const Case cases[] = {
        {"flying high", 50, false, 49, {0, 50, 0}},
        {"flying low", 5, false, 4, {0, 5, 0}},
        {"held at a start above the ground", 5, true, 0, {0, 1, 0}},
        {"held out of the ground's reach", 50, true, 49, {0, 50, 0}},
    };
    for (const Case& c : cases) {
        ModelWorld m(0, c.held, {0, c.height, 0});
        m.model->move(0, 0, 0, 0, false);
        EXPECT_NEAR(m.model->altitude(), c.altitude, 1e-3) << c.what;
        EXPECT_NEAR(glm::distance(m.plane->transform().position(), c.settled), 0.f, 1e-3) << c.what;
    }
}

// An aeroplane template without a body is bad data: said once in the log, and Move is a no-op.
TEST(FlightModel, MissingBodyIsReported) {
    FlightWorld w(3);
    SceneObject& o = w.object("No body", {0, 10, 0});
    auto& model = o.addComponent<AeroplaneController>();
    log::startCapture();
    w.steps(1);
    model.move(0, 0, 0, 1, false);
    EXPECT_TRUE(log::capturedContains("AeroplaneController on 'No body' has no Rigidbody"));
    EXPECT_EQ(model.currentThrottle(), 0.f);
    log::stopCapture();
}

}  // namespace
}  // namespace sky::test
