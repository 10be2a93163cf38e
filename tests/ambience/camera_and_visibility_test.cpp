/*
 * Steps a small test world and checks two scene components by their effect on the objects that
 * carry them. The camera cases run as a table: each moves the target between two steps, then
 * compares the camera's axes with the expected direction. The visibility case calls the hooks
 * directly and reads the enabled flags and the captured log.
 */
#include <gtest/gtest.h>

#include "ambience/offscreen_hider.h"
#include "ambience/simple_camera_look_at.h"
#include "app/render/components.h"
#include "tests/ambience/ambience_world.h"

using sky::test::AmbienceWorld;

namespace {

struct LookCase {
    glm::vec3 camera, target;
};

class LookAt : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookAt, ForwardPointsAtTheTargetWithUpKept) {
    const LookCase c = GetParam();
    AmbienceWorld w;
    sky::SceneObject& cam = w.object("Camera", c.camera);
    sky::SceneObject& target = w.object("Target", {0, 0, 0});
    // In the first two rows the camera also sits at the origin, so the first step runs with zero
    // distance to the target and must not spoil the second.
    cam.addComponent<SimpleCameraLookAt>().target = &target;
    w.step();
    target.transform().setPosition(c.target);  // a moving target is followed
    w.step();
    const glm::vec3 want = glm::normalize(c.target - c.camera);
    const glm::vec3 fwd = cam.transform().forward();
    EXPECT_NEAR(fwd.x, want.x, 1e-4f);
    EXPECT_NEAR(fwd.y, want.y, 1e-4f);
    EXPECT_NEAR(fwd.z, want.z, 1e-4f);
    // A right axis without a y part is level, which the forward checks alone would not prove.
    EXPECT_NEAR(cam.transform().right().y, 0.f, 1e-4f) << "no roll";
}

INSTANTIATE_TEST_SUITE_P(Table, LookAt,
                         ::testing::Values(LookCase{{0, 0, 0}, {0, 0, 10}},
                                           LookCase{{0, 0, 0}, {10, 0, 0}},
                                           LookCase{{5, 20, 5}, {-30, 0, 40}}));

TEST(LookAt, WithoutTargetTheCameraKeepsItsRotation) {
    AmbienceWorld w;
    sky::SceneObject& cam = w.object("Camera");
    cam.transform().setLocalEulerDegrees({0, 30, 0});
    const glm::quat before = cam.transform().rotation();
    cam.addComponent<SimpleCameraLookAt>();
    w.steps(3);
    EXPECT_EQ(cam.transform().rotation(), before);
}

TEST(OffscreenHider, SwitchesItselfAndTheRendererWithVisibility) {
    AmbienceWorld w;
    sky::SceneObject& o = w.object("Tree");
    auto& renderer = o.addComponent<sky::MeshRenderer>();
    auto& vis = o.addComponent<OffscreenHider>();
    w.step();
    sky::log::startCapture();

    vis.onBecameInvisible();
    EXPECT_FALSE(vis.enabled());
    EXPECT_FALSE(renderer.enabled());
    EXPECT_TRUE(sky::log::capturedContains("calllllll"));
    // The shorter text is a prefix of the longer one, so only this check tells the two messages
    // apart.
    EXPECT_FALSE(sky::log::capturedContains("calllllll222"));

    vis.onBecameVisible();
    EXPECT_TRUE(vis.enabled());
    EXPECT_TRUE(renderer.enabled());
    EXPECT_TRUE(sky::log::capturedContains("calllllll222"));
    sky::log::stopCapture();
}

}  // namespace
