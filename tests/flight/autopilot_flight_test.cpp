// A whole flight without a player: the autopilot starts the engine, takes off from the runway,
// flies the three rings in order and lands in the zone under the level's speed limit. It
// flies every aeroplane template, so each must be able to do all of that.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "flight/aeroplane_controller.h"
#include "flight/autopilot.h"
#include "flight/landing_gear.h"
#include "flight/landing_rule.h"
#include "flight_world.h"

namespace sky::test {
namespace {

struct Course {
    FlightWorld w{7};  // landing limit: squared speed below 50
    SceneObject* rings[3] = {};
    SceneObject* landing = nullptr;

    Course() {
        w.ground({8000, 12000});
        rings[0] = &w.ring("Ring (1)", {0, 45, 1500}, true);
        rings[1] = &w.ring("Ring (2)", {250, 70, 2600}, false);
        rings[2] = &w.ring("Ring (3)", {100, 55, 3700}, false);
        landing = &w.zone("Landing Zone", {100, 5, 5600}, {80, 20, 900}, false);
        rings[0]->component<Ring>()->nextRing = rings[1];
        rings[1]->component<Ring>()->nextRing = rings[2];
        rings[2]->component<Ring>()->nextRing = landing;
    }
};

class AutopilotFlight : public ::testing::TestWithParam<const char*> {};

TEST_P(AutopilotFlight, TakesOffFliesThreeRingsAndLands) {
    Course c;
    SceneObject& plane = c.w.templateAeroplane(GetParam(), {0, 20, 0});
    // Stand the aeroplane on its wheels at the start of the runway.
    float lowest = 20;
    std::vector<Collider*> colliders;
    plane.collectComponentsInChildren<Collider>(colliders);
    for (auto* col : colliders) {
        if (col->shape == "sphere") lowest = std::min(lowest, col->transform().position().y - col->radius);
    }
    plane.component<Rigidbody>()->teleport({0, 20 - lowest + 0.02f, 0}, {1, 0, 0, 0});
    c.w.steps(1);
    auto* model = plane.component<AeroplaneController>();
    ASSERT_NE(model, nullptr);
    auto& pilot = plane.addComponent<Autopilot>();
    // The gear button is on screen for every aeroplane but the first.
    bool gearButton = std::string(GetParam()) != "plane_0";
    SceneObject& button = c.w.object("Landing gear button", {0, 0, 0});
    button.setActive(gearButton);
    c.w.level->landingGearButton = &button;
    auto* gear = plane.component<LandingGear>();
    bool gearWasRaised = false;
    bool verbose = std::getenv("SKY_FLIGHT_TRACE") != nullptr;

    Ref<SceneObject> ringRefs[3] = {c.rings[0], c.rings[1], c.rings[2]};
    int passedAt[3] = {-1, -1, -1};
    float maxHeight = 0;
    for (int i = 0; i < 60 * 50 * 4 && !c.w.completed() && !c.w.failed(); ++i) {
        c.w.steps(1);
        for (int r = 0; r < 3; ++r) {
            if (passedAt[r] < 0 && !ringRefs[r]) passedAt[r] = i;
        }
        maxHeight = std::max(maxHeight, plane.transform().position().y);
        gearWasRaised |= gear->state == LandingGear::GearState::Raised;
        if (verbose && i % 50 == 0) {
            glm::vec3 p = plane.transform().position();
            glm::vec3 v = model->body()->velocity();
            std::fprintf(stderr, "t=%5.1f phase=%d pos=(%7.1f %6.1f %7.1f) v=(%6.1f %6.1f %6.1f) thr=%.2f roll=%.2f pitch=%.2f\n",
                         i * 0.02, int(pilot.phase()), p.x, p.y, p.z, v.x, v.y, v.z, model->currentThrottle(),
                         model->rollAngle(), model->pitchAngle());
        }
    }
    EXPECT_GT(maxHeight, 30.f) << "it took off";
    EXPECT_GE(passedAt[0], 0) << "ring 1";
    EXPECT_GT(passedAt[1], passedAt[0]) << "ring 2 after ring 1";
    EXPECT_GT(passedAt[2], passedAt[1]) << "ring 3 after ring 2";
    EXPECT_EQ(gearWasRaised, gearButton) << "the gear goes up after take-off where there is a button";
    EXPECT_EQ(gear->state, LandingGear::GearState::Lowered) << "and down again for landing";
    EXPECT_TRUE(c.w.level->nextCheckpoint.get() == c.landing) << "the rings led on to the zone";
    EXPECT_TRUE(plane.component<LandingRule>()->completionStarted) << "it landed slowly in the zone";
    c.w.seconds(7.5);
    EXPECT_TRUE(c.w.completed());
    EXPECT_FALSE(c.w.failed());
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, AutopilotFlight,
                         ::testing::Values("plane_0", "plane_1", "plane_2", "plane_3"));

}  // namespace
}  // namespace sky::test
