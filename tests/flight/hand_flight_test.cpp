// Flying as a person does: the first aeroplane with its throttle wide open, pulled up to the
// height of the first rings and then left with the controls centred, holds that height; it
// does not climb away on its own. Switching to joystick mode then takes over smoothly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "flight/aeroplane_controller.h"
#include "flight/joystick_control.h"
#include "flight/tilt_control.h"
#include "flight_world.h"

namespace sky::test {
namespace {

struct HandFlown {
    FlightWorld w{1};
    SceneObject* plane = nullptr;
    AeroplaneController* model = nullptr;
    bool verbose = std::getenv("SKY_FLIGHT_TRACE") != nullptr;

    HandFlown() {
        w.ground({20000, 20000});
        plane = &w.templateAeroplane("plane_0", {0, 3, 0});
        model = plane->component<AeroplaneController>();
        w.steps(1);
    }
    float height() const { return plane->transform().position().y; }
    void trace(int i) const {
        if (verbose && i % 100 == 0)
            std::fprintf(stderr, "t=%5.1f y=%7.1f speed=%6.1f thr=%.2f pitch=%.3f roll=%.3f\n",
                         i * 0.02, height(), model->doubleSpeed(), model->currentThrottle(),
                         model->pitchAngle(), model->rollAngle());
    }
    /// Full throttle, tilted back a little until `levelButtons` metres, then hands off; returns the
    /// height at which it was let go (0 when it never got there).
    float climbTo(float level, int steps) {
        w.input.setAxis("Vertical", 1);  // throttle bar at the top
        float levelledAt = 0;
        for (int i = 0; i < steps; ++i) {
            w.steps(1);
            bool pulling = levelledAt == 0 && model->forwardSpeed() > 50;
            if (pulling && height() > level) levelledAt = height();
            w.input.setAxis("Mouse Y", pulling ? -0.15f : 0.f);
            trace(i);
        }
        return levelledAt;
    }
};

TEST(HandFlight, FullThrottleHandsOffStaysNearItsHeight) {
    HandFlown f;
    float levelledAt = f.climbTo(60, 50 * 30);
    ASSERT_GT(levelledAt, 0.f) << "it climbed when pulled up";
    float lowest = 1e9f, highest = 0;
    for (int i = 0; i < 50 * 30; ++i) {
        f.w.steps(1);
        lowest = std::min(lowest, f.height());
        highest = std::max(highest, f.height());
        f.trace(i);
    }
    EXPECT_GT(f.model->doubleSpeed(), 300.f) << "full throttle";
    EXPECT_LT(highest, levelledAt + 30) << "no climb on its own";
    EXPECT_GT(lowest, levelledAt - 30) << "no sink either";
}

// In a bank with the throttle bar still at the top (its axis reads +1), switching to joystick
// mode must not read that as a full forward stick: no dive, and the bank eases out.
TEST(HandFlight, JoystickModeTakesOverWithoutADive) {
    HandFlown f;
    ASSERT_GT(f.climbTo(80, 50 * 12), 0.f);
    f.w.input.setAxis("Mouse X", 0.3f);  // a gentle bank to the right
    f.w.seconds(1.0);
    const float bank = f.model->rollAngle();
    ASSERT_GT(std::abs(bank), 0.2f);
    const float before = f.height();
    f.plane->component<TiltControl>()->setEnabled(false);
    f.plane->component<JoystickControl>()->setEnabled(true);
    float lowest = before, steepest = 0, halfSecondBank = 0;
    for (int i = 0; i < 50 * 3; ++i) {
        f.w.steps(1);
        lowest = std::min(lowest, f.height());
        steepest = std::max(steepest, f.model->pitchAngle());
        if (i == 25) halfSecondBank = f.model->rollAngle();
        f.trace(i);
    }
    EXPECT_GT(lowest, before - 30) << "no dive after the switch (it was sinking in the bank)";
    EXPECT_LT(steepest, 0.35f) << "nose never more than 20 degrees down";
    EXPECT_GT(std::abs(halfSecondBank), 0.4f * std::abs(bank)) << "the bank eases out, no snap";
    EXPECT_LT(std::abs(f.model->rollAngle()), 0.1f) << "and is level after three seconds";
}

}  // namespace
}  // namespace sky::test
