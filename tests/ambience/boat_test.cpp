#include <cmath>

#include <gtest/gtest.h>

#include "ambience/boat.h"
#include "tests/ambience/ambience_world.h"

using sky::test::AmbienceWorld;
using sky::test::signedDegrees;

namespace {

struct BoatCase {
    float waveSpeed, bobHeight;
    int steps;       // physics steps of 0.02 s; step k runs at game time 0.02 k
    float rise;      // expected height above the resting height
    float rollDeg;   // expected roll
};

class BoatPose : public ::testing::TestWithParam<BoatCase> {};

TEST_P(BoatPose, FollowsGameTime) {
    const BoatCase c = GetParam();
    AmbienceWorld w;
    sky::SceneObject& boat = w.object("Boat", {3, 5, -2});
    boat.transform().setLocalEulerDegrees({10, 45, 0});
    auto& b = boat.addComponent<Boat>();
    b.waveSpeed = c.waveSpeed;
    b.bobHeight = c.bobHeight;
    // Step 1 runs before the boat has started; it moves from step 2 on.
    w.steps(c.steps);

    EXPECT_FLOAT_EQ(b.restY, 5.f);
    const glm::vec3 p = boat.transform().position();
    EXPECT_NEAR(p.y, 5.f + c.rise, 1e-4f);
    EXPECT_FLOAT_EQ(p.x, 3.f);
    EXPECT_FLOAT_EQ(p.z, -2.f);
    const glm::vec3 e = boat.transform().localEulerDegrees();
    EXPECT_NEAR(signedDegrees(e.z), c.rollDeg, 1e-3f);
    EXPECT_NEAR(e.x, 10.f, 1e-3f);
    EXPECT_NEAR(e.y, 45.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, BoatPose,
                         ::testing::Values(BoatCase{1, 0.2f, 2, 0.0079979f, 2.9985775f},
                                           // about pi/2 s: top of the wave
                                           BoatCase{1, 0.2f, 79, 0.1999915f, 0.1846612f},
                                           // about pi s: back at rest, rolled the other way
                                           BoatCase{1, 0.2f, 157, 0.0003185f, -2.9921432f},
                                           BoatCase{2, 1.0f, 25, 0.8414710f, 1.7954164f}));

TEST(Boat, StaysWhileDisabledAndJumpsToTheCurrentPoseWhenEnabled) {
    AmbienceWorld w;
    sky::SceneObject& boat = w.object("Boat", {0, 1, 0});
    auto& b = boat.addComponent<Boat>();
    w.steps(10);
    b.setEnabled(false);
    const glm::vec3 left = boat.transform().position();
    w.steps(50);
    EXPECT_EQ(boat.transform().position(), left);

    b.setEnabled(true);
    w.steps(1);  // step 61, game time 1.22 s
    EXPECT_NEAR(boat.transform().position().y, 1.f + 0.2f * 0.9390994f, 1e-4f);
}

}  // namespace
