/*
 * Walks followers along waypoint paths in a small simulated world and checks where they stand
 * after a known time. The fixture hangs paths under one manager object, puts a walker on a path
 * and advances the world in fixed frames, so an expected position is simply speed times time
 * measured along the legs. Later tests change the path, pause or disable the follower between
 * runs, and the last two cover lookup through the manager and paths given as a plain list of
 * points.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/packages/paths/paths.h"

namespace {

// A frame is 0.02 s, so a walker at speed 4 covers 0.08 m in it; tolerances built from this value
// allow one frame of overshoot.
constexpr double kFrame = 1.0 / 50;

class PathFollowerTest : public ::testing::Test {
protected:
    void SetUp() override { sky::log::setQuiet(true); }

    // Waypoints are child objects created in list order, and that order is the walking order. The
    // path object itself becomes a child of the manager, so creation order also decides its child
    // index there.
    sky::WaypointPath& makePath(const char* name, std::initializer_list<glm::vec3> points,
                                bool loop = false) {
        sky::SceneObject& o = world.createObject(name, manager);
        auto& p = o.addComponent<sky::WaypointPath>();
        p.loop = loop;
        for (const glm::vec3& at : points) {
            world.createObject("wp", &o).transform().setPosition(at);
        }
        return p;
    }
    sky::PathFollower& makeWalker(sky::WaypointPath& path, float speed) {
        sky::SceneObject& o = world.createObject("Walker");
        auto& f = o.addComponent<sky::PathFollower>();
        f.speed = speed;
        f.snapToStart = true;
        f.setPath(&path);
        return f;
    }
    void run(double seconds) {
        // The small margin absorbs rounding: fifty additions of 0.02 may land just under 1, and
        // without it a 51st frame could run.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.frame(kFrame);
    }
    glm::vec3 at(const sky::PathFollower& f) { return f.object().transform().position(); }

    sky::World world;
    // Initialised from world, so it has to be declared after it.
    sky::SceneObject* manager = &world.createObject("Waypoints");
};

// The legs are 10 m each. At 2 m/s, 2 s give z = 4; 4 s more make 12 m, which is the first leg
// plus 2 m along x; the last 10 s go far past the 20 m total, so the walker must be clamped to the
// end point.
TEST_F(PathFollowerTest, WalksAtItsSpeedFacingAlongThePathAndStopsAtTheEnd) {
    auto& path = makePath("P", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    auto& walker = makeWalker(path, 2);
    EXPECT_EQ(at(walker), glm::vec3(0, 0, 0));
    run(2);
    EXPECT_NEAR(at(walker).z, 4.f, 1e-3f);
    EXPECT_NEAR(glm::dot(walker.object().transform().forward(), glm::vec3(0, 0, 1)), 1.f, 1e-3f);
    run(4);  // 12 m: round the corner
    EXPECT_NEAR(at(walker).x, 2.f, 1e-3f);
    EXPECT_NEAR(at(walker).z, 10.f, 1e-3f);
    EXPECT_NEAR(glm::dot(walker.object().transform().forward(), glm::vec3(1, 0, 0)), 1.f, 1e-2f);
    run(10);
    EXPECT_TRUE(walker.finished());
    EXPECT_NEAR(glm::length(at(walker) - glm::vec3(10, 0, 10)), 0.f, 1e-4f);
}

TEST_F(PathFollowerTest, PauseHoldsUntilResume) {
    auto& path = makePath("P", {{0, 0, 0}, {0, 0, 100}});
    auto& walker = makeWalker(path, 5);
    run(1);
    walker.pause();
    glm::vec3 held = at(walker);
    run(5);
    EXPECT_EQ(at(walker), held) << "a paused follower never starts again by itself";
    walker.resume();
    run(1);
    EXPECT_NEAR(at(walker).z, held.z + 5.f, 1e-3f);
}

// From (0, 0, 6) the new waypoints are about 50.4, 3 and 24.2 m away, so index 1 wins. The 0.75 s
// run rounds up to 38 frames, or 3.04 m, hence the tolerance of one step.
TEST_F(PathFollowerTest, RetargetContinuesFromTheNearestWaypointWithoutJumping) {
    auto& a = makePath("A", {{0, 0, 0}, {0, 0, 20}});
    auto& b = makePath("B", {{50, 0, 0}, {3, 0, 6}, {3, 0, 30}});
    auto& walker = makeWalker(a, 4);
    run(1.5);  // at z = 6
    glm::vec3 before = at(walker);
    walker.retarget(&b);
    EXPECT_EQ(walker.target(), 1u) << "nearest waypoint of the new path";
    EXPECT_EQ(at(walker), before);
    const float step = 4 * float(kFrame);  // one frame of travel
    run(0.75);  // about 3 m: reaches (3, 0, 6)
    EXPECT_NEAR(glm::length(at(walker) - glm::vec3(3, 0, 6)), 0.f, step * 1.01f);
    run(1);
    EXPECT_NEAR(at(walker).z, 10.f, step * 1.01f);
    EXPECT_NEAR(at(walker).x, 3.f, 1e-4f) << "on the new path's second leg";
}

TEST_F(PathFollowerTest, ADisabledFollowerWaitsAndALoopWraps) {
    auto& ring = makePath("Ring", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
    EXPECT_FLOAT_EQ(ring.length(), 16.f);
    auto& car = makeWalker(ring, 8);
    car.setEnabled(false);
    run(1);
    EXPECT_EQ(at(car), glm::vec3(0, 0, 0));
    car.setEnabled(true);
    // 113 frames of 0.16 m make 18.08 m, which leaves the car at about x = 2.08 on its second lap.
    run(2.25);  // 18 m on a 16 m ring
    EXPECT_FALSE(car.finished());
    EXPECT_NEAR(at(car).z, 0.f, 1e-4f) << "back on the first leg";
    EXPECT_NEAR(at(car).x, 2.f, 8 * float(kFrame) * 1.01f);
}

// Walking 5 m from the origin ends at z = 5, while a snap to the first waypoint would have ended
// at 15.
TEST_F(PathFollowerTest, SetPathOnAWalkerStartingWhereItStands) {
    auto& path = makePath("P", {{0, 0, 10}, {0, 0, 20}});
    sky::SceneObject& o = world.createObject("Passenger");
    o.transform().setPosition({0, 0, 0});
    auto& f = o.addComponent<sky::PathFollower>();
    f.setEnabled(false);
    f.speed = 5;
    f.setPath(&path);  // no snapping: the walker heads for the first waypoint
    f.setEnabled(true);
    run(1);
    EXPECT_NEAR(at(f).z, 5.f, 1e-3f);
}

TEST_F(PathFollowerTest, ManagerNamesItsPathsByChildAndReportsAMissingOne) {
    auto& first = makePath("First", {{0, 0, 0}});
    // This object becomes child 1 and has no path component, so index 1 fails differently from
    // index 7, where there is no child; both give null, but the messages differ.
    world.createObject("NotAPath", manager);
    auto& m = manager->addComponent<sky::WaypointManager>();
    EXPECT_EQ(m.path(0), &first);
    sky::log::startCapture();
    EXPECT_EQ(m.path(1), nullptr);
    EXPECT_EQ(m.path(7), nullptr);
    EXPECT_TRUE(sky::log::capturedContains("carries no WaypointPath"));
    EXPECT_TRUE(sky::log::capturedContains("no path at child 7"));
    sky::log::stopCapture();
}

TEST_F(PathFollowerTest, PointsListServesAPathWithoutChildren) {
    sky::SceneObject& o = world.createObject("Inline");
    auto& p = o.addComponent<sky::WaypointPath>();
    // A 3-4-5 triangle gives the length of 5, which a speed of 10 covers in half of the second
    // that follows.
    p.points = {{0, 0, 0}, {3, 0, 4}};
    EXPECT_FLOAT_EQ(p.length(), 5.f);
    auto& walker = makeWalker(p, 10);
    run(1);
    EXPECT_TRUE(walker.finished());
}

}  // namespace
