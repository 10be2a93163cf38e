// The chase camera keeps the aeroplane at the same distance at any speed, and still eases
// round after a turn instead of jumping.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "app/engine/engine.h"
#include "app/packages/cameras/follow_camera.h"

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(FollowCamera, DistanceDoesNotGrowWithSpeed) {
    for (float speed : {0.f, 40.f, 110.f, 220.f}) {
        sky::World world;
        auto& target = world.createObject("Plane");
        auto& cam = world.createObject("Camera").addComponent<sky::FollowCamera>();
        world.frame(kFrame);
        cam.setTarget(&target);
        // The straight-line distance to the target, since the camera sits both behind it and above
        // it.
        const float chase = std::hypot(cam.distance, cam.height);
        for (int i = 0; i < 300; ++i) {
            // The target moves before the frame, so the camera must catch up within it. At 220 m/s
            // that is about 3.7 m a frame; a camera easing its position would fall further behind
            // as speed grows.
            target.transform().setPosition(target.transform().position() + glm::vec3(0, 0, speed * kFrame));
            world.frame(kFrame);
        }
        const float d = glm::length(cam.transform().position() - target.transform().position());
        EXPECT_NEAR(d, chase, 0.05f * chase) << speed << " m/s";
    }
}

TEST(FollowCamera, TurnsSwingTheViewRoundSmoothly) {
    sky::World world;
    auto& target = world.createObject("Plane");
    auto& cam = world.createObject("Camera").addComponent<sky::FollowCamera>();
    world.frame(kFrame);
    cam.setTarget(&target);
    const glm::vec3 before = cam.transform().position();
    // A quarter turn about +y swings the nose from +z to +x, so a camera that has come round sits
    // on the -x side and the offset to the target is positive in x.
    target.transform().setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    world.frame(kFrame);
    const float moved = glm::length(cam.transform().position() - before);
    EXPECT_GT(moved, 0.f);
    EXPECT_LT(moved, 0.2f * cam.distance) << "one frame after a sharp turn: eased, not a jump";
    for (int i = 0; i < 180; ++i) world.frame(kFrame);
    const glm::vec3 behind = target.transform().position() - cam.transform().position();
    EXPECT_GT(behind.x, 0.9f * cam.distance) << "three seconds on it trails the new heading (+x)";
}

}  // namespace
