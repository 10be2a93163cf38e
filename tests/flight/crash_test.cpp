// Crashes into the environment (the wreck fails the level 6 s later) and water (fails at once).
#include <gtest/gtest.h>

#include "flight/aeroplane_controller.h"
#include "flight/crash_detector.h"
#include "flight/landing_rule.h"
#include "flight_world.h"

namespace sky::test {
namespace {

// An aeroplane with the flight model and crash detector drifting along +z at walking pace.
SceneObject& drifter(FlightWorld& w, glm::vec3 pos, float speed = 1.5f) {
    // The AeroplaneController is fitted without a control adapter, so nothing in this rig steers
    // or throttles; the aeroplane just keeps the velocity it gets here. That same controller is
    // what the tests ask whether the controls were taken away.
    SceneObject& p = w.bareAeroplane(pos);
    p.addComponent<AeroplaneController>();
    auto& detector = p.addComponent<CrashDetector>();
    // The tests look this wreck up by the name "Plane Wreck" and use its appearance as proof that
    // a crash happened.
    detector.wreckTemplate = {"plane_wreck"};
    p.component<Rigidbody>()->setVelocity({0, 0, speed});
    return p;
}

// An obstacle whose collider sits on a child: the root's tag decides, not the child's.
SceneObject& obstacle(FlightWorld& w, const std::string& rootTag, const std::string& ownTag) {
    SceneObject& root = w.object("Obstacle", {0, 0, 0});
    root.setTag(rootTag);
    // The part sits 7 units ahead, yet a drifter covers only about 4.5 units in 3 s at 1.5 units
    // per second. Contact therefore depends on the depth of the box and the length of the hull, so
    // changing either, the speed or the run time can make the tests miss the collision.
    SceneObject& part = w.object("Part", {0, 0, 7}, &root);
    part.setTag(ownTag);
    w.box(part, {10, 10, 2});
    return root;
}

TEST(Crash, OnlyObstaclesWhoseRootIsEnvironment) {
    struct Case { const char* rootTag; const char* ownTag; bool crash; };
    for (Case c : {Case{"Environment", "", true}, Case{"Environment", "Runway", true},
                   Case{"Untagged", "Environment", false}, Case{"", "", false}}) {
        // A fresh world for each case keeps a wreck, an explosion or a failed level from carrying
        // over into the next one.
        FlightWorld w(3);
        w.level->explosionTemplate = {"explosion"};
        obstacle(w, c.rootTag, c.ownTag);
        SceneObject& plane = drifter(w, {0, 0, 0});
        // The axis starts away from zero so that its withdrawal shows: 0 after a crash, still 0.5
        // without one.
        w.input.setAxis("Mouse X", 0.5f);
        log::startCapture();
        w.seconds(3);
        SCOPED_TRACE(std::string("root '") + c.rootTag + "', own tag '" + c.ownTag + "'");
        EXPECT_TRUE(log::capturedContains("entered")) << "every contact is logged";
        EXPECT_EQ(log::capturedContains("collided"), c.crash);
        EXPECT_EQ(log::capturedContains("destroyed"), c.crash);
        log::stopCapture();
        EXPECT_EQ(plane.activeSelf(), !c.crash);
        EXPECT_EQ(w.world.findByName("Plane Wreck") != nullptr, c.crash);
        EXPECT_EQ(w.world.findByName("Explosion") != nullptr, c.crash);
        // The controller can still be queried here because a crash deactivates the aeroplane and
        // does not destroy it.
        EXPECT_EQ(plane.component<AeroplaneController>()->immobilized(), c.crash);
        EXPECT_EQ(w.input.axis("Mouse X"), c.crash ? 0.f : 0.5f) << "the axes are withdrawn";
        EXPECT_FALSE(w.failed());
        // The contact comes at some time t within the first 3 s, so the failure is due at t + 6:
        // after the check at 3 s and no later than 9 s, when this run ends. The exact moment of
        // contact does not matter.
        w.seconds(6);
        EXPECT_EQ(w.failed(), c.crash) << "the wreck fails the level 6 s after the crash";
    }
}

TEST(Crash, WreckFailsSixSecondsLater) {
    FlightWorld w(3);
    obstacle(w, "Environment", "");
    drifter(w, {0, 0, 0});
    int crashStep = -1;
    // Stepping singly pins the crash to one step, which the 6 s delay is then measured from. The
    // bound makes a missed contact end in the assertion below and not in an endless loop.
    for (int i = 0; i < 300 && crashStep < 0; ++i) {
        w.steps(1);
        if (w.world.findByName("Plane Wreck")) crashStep = i;
    }
    ASSERT_GE(crashStep, 0);
    // The two runs bracket the delay: 5.9 s after the crash the level is still open, at 6.1 s it
    // has failed.
    w.seconds(5.9);
    EXPECT_FALSE(w.failed());
    w.seconds(0.2);
    EXPECT_TRUE(w.failed());
}

// A crash while a landing sequence waits stops that sequence with the aeroplane: the level
// ends failed, never completed.
TEST(Crash, DuringTheLandingWaitEndsFailed) {
    FlightWorld w(3);
    // The zone surrounds the start and a squared speed of 1 is far below the level 3 limit of 100,
    // so the landing sequence is already waiting when the obstacle appears.
    w.zone("Runway Zone", {0, 0, 0}, {60, 60, 60});
    SceneObject& plane = drifter(w, {0, 0, 0}, 1);
    auto& handler = plane.addComponent<LandingRule>();
    handler.requiresLanding = true;
    w.seconds(2);
    ASSERT_TRUE(handler.completionStarted);
    obstacle(w, "Environment", "");  // a hangar door closes in front of it
    // Long enough for both outcomes: the landing would complete 7 s after it began and the wreck
    // fails the level 6 s after the crash, so a sequence that survived the crash would show up as
    // a completion.
    w.seconds(12);
    EXPECT_FALSE(plane.activeSelf());
    EXPECT_TRUE(w.failed());
    EXPECT_FALSE(w.completed());
}

SceneObject& water(FlightWorld& w) {
    SceneObject& lake = w.object("Lake", {0, -10, 0});
    w.box(lake, {200, 4, 200}, true);
    lake.addComponent<WaterHazard>();
    return lake;
}

TEST(Water, OnlyTheBodyColliderFailsAtOnce) {
    struct Case { const char* hullTag; bool fails; };
    for (Case c : {Case{"Body", true}, Case{"Wing", false}}) {
        FlightWorld w(3);
        water(w);
        SceneObject& plane = w.bareAeroplane({0, 0, 0});
        // Child 0 is the hull that carries the collider; its own tag decides here, whereas an
        // obstacle is judged by the tag of its root.
        plane.child(0).setTag(c.hullTag);
        auto& model = plane.addComponent<AeroplaneController>();
        plane.component<Rigidbody>()->setVelocity({0, -10, 0});
        w.input.setAxis("Vertical", 1);
        bool failedAtEntry = false;
        // The loop ends on the first step that fails the level, so failedAtEntry keeps the value
        // from that very step. Controls withdrawn one step later would leave it false. With the
        // "Wing" tag all 100 steps run and it stays false.
        for (int i = 0; i < 100 && !w.failed(); ++i) {
            w.steps(1);
            failedAtEntry = w.failed() && model.immobilized() && w.input.axis("Vertical") == 0.f;
        }
        SCOPED_TRACE(c.hullTag);
        EXPECT_EQ(w.failed(), c.fails);
        EXPECT_EQ(failedAtEntry, c.fails) << "controls gone and level failed in the same step";
        EXPECT_TRUE(plane.activeSelf()) << "the aeroplane stays in the scene";
    }
}

TEST(Water, AfterCompletionStillTakesTheControls) {
    FlightWorld w(4);
    water(w);
    SceneObject& plane = w.bareAeroplane({0, 0, 0});
    auto& model = plane.addComponent<AeroplaneController>();
    plane.component<Rigidbody>()->setVelocity({0, -10, 0});
    w.level->completeLevel();
    // A level end makes the body kinematic, so it is released and given its fall again; otherwise
    // it would never reach the water.
    plane.component<Rigidbody>()->setKinematic(false);
    plane.component<Rigidbody>()->setVelocity({0, -10, 0});
    w.seconds(2);
    EXPECT_TRUE(model.immobilized());
    EXPECT_TRUE(w.completed());
    EXPECT_FALSE(w.failed());
}

}  // namespace
}  // namespace sky::test
