/*
 * Follows a passenger hand-over from the finished parking to the end of boarding. The 113th stay
 * freezes the vehicle, opens its door and starts the walkers; then, in game time from the
 * hand-over, the door closes at 6 s, the walkers left are removed at 6.1 s and the level's task is
 * acted on at 6.7 s. Depending on the record's flags the level ends, the vehicle is released to
 * drive to the second spot, or neither happens. The tests step just short of and just past these
 * moments, so changing one delay means moving the matching run() calls.
 */
#include <string>

#include "app/packages/animator.h"
#include "app/packages/paths/paths.h"
#include "ground/boarding_point.h"
#include "tests/ground/ground_level_fixture.h"

namespace {

class PassengerTest : public GroundLevelFixture {
protected:
    void buildLevel(bool pick, bool drop, bool pickAndDrop) {
        // The count has to be set before build(), which creates the passengers, their path and the
        // boarding logic only when it is above 0.
        passengerCount = 3;
        LevelConfig record;
        record.pickUp = pick;
        record.dropOff = drop;
        record.pickUpAndDropOff = pickAndDrop;
        record.hasPassengers = true;
        build(record);
        parking->handsOverToPassengers = true;
        vehicleControls->setActive(true);
        // The camera hand-over done when the objective dialog is dismissed.
        passengerLogic->setPassengerCamera(&vehicle->child(0));
    }
    /// Finishes the parking in spot 1: 112 stays fill it, the 113th hands over.
    void finishParking(int extraStays = 0) {
        // Every stay beyond the 113th raises the hand-over again, so extraStays of 2 gives three
        // raises.
        sky::Collider& volume = *spotVolume();
        endsInside(volume, true, true);
        stays(volume, 113 + extraStays);
    }
    bool doorOpen() { return vehicle->component<sky::Animator>()->getBool("IsOpenDoor"); }
    bool kinematic() { return vehicle->component<sky::Rigidbody>()->kinematic(); }
    sky::SceneObject& camera() { return vehicle->child(0); }
    sky::SceneObject& onBoard() { return vehicle->child(1); }
};

// The followers have their path but are disabled, so the walkers stand still until the hand-over
// enables them.
TEST_F(PassengerTest, BeforeTheFirstFrameTheWalkersGetTheirPath) {
    buildLevel(true, false, false);
    EXPECT_EQ(PassengerBoarding::instance.get(), passengerLogic);
    EXPECT_EQ(passengerLogic->waypoints.get(), waypoints);
    EXPECT_EQ(passengerLogic->passengers.get(), passengers);
    auto* path = waypoints->child(0).component<sky::WaypointPath>();
    for (auto* p : passengers->children()) {
        auto* follower = p->component<sky::PathFollower>();
        EXPECT_EQ(follower->path.get(), path);
        EXPECT_FALSE(follower->enabled());
    }
}

TEST_F(PassengerTest, HandOverOpensTheDoorHidesTheControlsAndStartsTheWalk) {
    buildLevel(true, false, false);
    glm::vec3 start = passengers->child(0).transform().position();
    finishParking();
    EXPECT_TRUE(camera().activeSelf());
    EXPECT_TRUE(doorOpen());
    EXPECT_FALSE(vehicleControls->activeSelf());
    EXPECT_TRUE(kinematic());
    for (auto* p : passengers->children()) {
        EXPECT_TRUE(p->component<sky::Animator>()->getBool("isWalking"));
        EXPECT_TRUE(p->component<sky::PathFollower>()->enabled());
    }
    run(1);
    EXPECT_NE(passengers->child(0).transform().position(), start) << "walking along the path";
}

// The first three flags go into the level record and the last three say what is expected at 6.7 s.
// A release means the vehicle is no longer kinematic and the controls and top bar are back.
struct TaskCase {
    const char* name;
    bool pick, drop, pickAndDrop;
    bool completes, releases, logsDrop;
};

class PassengerTaskTest : public PassengerTest, public ::testing::WithParamInterface<TaskCase> {};

TEST_P(PassengerTaskTest, AtSixPointSevenSecondsTheTaskDecides) {
    const TaskCase& c = GetParam();
    buildLevel(c.pick, c.drop, c.pickAndDrop);
    // Capture starts before the hand-over so that no message of the sequence is missed. The checks
    // up to stopCapture are EXPECTs, so a failing one does not leave capturing on.
    sky::log::startCapture();
    finishParking();
    // The runs add up to 5.95, 6.05, 6.15, 6.6 and 6.7 s, placing a check on either side of the
    // door closing and of the task.
    run(5.95);
    EXPECT_TRUE(doorOpen());
    EXPECT_EQ(passengers->childCount(), 3u);
    run(0.1);
    EXPECT_FALSE(doorOpen()) << "the door closes at 6 s";
    EXPECT_TRUE(onBoard().activeSelf());
    run(0.1);
    EXPECT_EQ(passengers->childCount(), 0u) << "walkers removed 0.1 s after the door closed";
    run(0.45);
    EXPECT_TRUE(camera().activeSelf());
    EXPECT_FALSE(gsh().levelEnded);
    run(0.1);
    EXPECT_FALSE(camera().activeSelf());
    EXPECT_EQ(gsh().levelEnded, c.completes);
    EXPECT_EQ(!kinematic(), c.releases);
    EXPECT_EQ(vehicleControls->activeSelf(), c.releases);
    EXPECT_EQ(controller->topBar->activeSelf(), c.releases);
    EXPECT_EQ(sky::log::capturedContains("HELOOOO GEEE PAssengerHandler"), c.logsDrop);
    sky::log::stopCapture();
}

// Setting pickUp and dropOff together is not the same as pickUpAndDropOff: that pair neither ends
// the level nor releases the vehicle, just like no flag at all.
INSTANTIATE_TEST_SUITE_P(
    Tasks, PassengerTaskTest,
    ::testing::Values(TaskCase{"pick", true, false, false, true, false, false},
                      TaskCase{"drop", false, true, false, true, false, true},
                      TaskCase{"pickAndDrop", false, false, true, false, true, false},
                      TaskCase{"pickAndDropFlagsBoth", true, true, false, false, false, false},
                      TaskCase{"none", false, false, false, false, false, false}),
    [](const ::testing::TestParamInfo<TaskCase>& info) { return std::string(info.param.name); });

TEST_F(PassengerTest, PickAndDropDrivesOnToTheSecondSpotWhichCompletesWithoutASecondWalk) {
    buildLevel(false, false, true);
    finishParking();
    // By 6.8 s the vehicle is released, spot 1 is gone and the hand-over flag has been reset, so
    // the lookup finds spot 2 and its finish ends the level.
    run(6.8);
    ASSERT_FALSE(kinematic());
    sky::Collider* second = spotVolume();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->object().parent()->transform().position(), pos2->transform().position());
    endsInside(*second, true, true);
    stays(*second, 113);
    EXPECT_TRUE(gsh().levelEnded);
    EXPECT_FALSE(camera().activeSelf()) << "no second walk";
}

// Three raises take spotNumber from 1 to 4 and start overlapping sequences, so the later ones must
// cope with walkers the first has already removed.
TEST_F(PassengerTest, RepeatedHandOversRunParallelSequencesHarmlessly) {
    buildLevel(false, false, true);
    finishParking(/*extraStays=*/2);
    EXPECT_EQ(parking->spotNumber, 4);
    run(6.8);
    EXPECT_FALSE(kinematic());
    EXPECT_TRUE(vehicleControls->activeSelf());
    EXPECT_EQ(passengers->childCount(), 0u);
    EXPECT_EQ(spotCount(), 1) << "one second spot despite three raises";
}

TEST_F(PassengerTest, AWalkerReachingTheEntryPointVanishesAfterOnePointOneSeconds) {
    buildLevel(true, false, false);
    finishParking();
    sky::Collider& entry = *entryPoint->component<sky::Collider>();
    run(4);
    // A Ref is held because it turns false when the walker is destroyed, whereas child(0) would
    // then give the next walker.
    sky::Ref<sky::SceneObject> early = &passengers->child(0);
    early->component<BoardingPoint>()->onTriggerEnter(entry);
    run(1.05);
    EXPECT_TRUE(early);
    run(0.1);
    EXPECT_FALSE(early) << "gone at 5.1 s";

    run(0.35);  // 5.5 s
    sky::Ref<sky::SceneObject> late = &passengers->child(0);
    late->component<BoardingPoint>()->onTriggerEnter(entry);
    run(0.55);
    EXPECT_TRUE(late);
    run(0.1);
    EXPECT_FALSE(late) << "removed with the others at 6.1 s, before its own 6.6 s";
}

// Parking is not finished here, so the removal at 6.1 s plays no part; 2 s is well past the 1.1 s
// a walker takes to vanish.
TEST_F(PassengerTest, OnlyTheEntryPointMakesAWalkerVanish) {
    buildLevel(true, false, false);
    sky::Ref<sky::SceneObject> walker = &passengers->child(0);
    walker->component<BoardingPoint>()->onTriggerEnter(*frontCollider);
    run(2);
    EXPECT_TRUE(walker);
}

TEST_F(PassengerTest, PausedGameStallsTheBoarding) {
    buildLevel(true, false, false);
    finishParking();
    run(3);
    // Ten real seconds at this scale add only 0.000001 s of game time. The boarding thus resumes
    // at about 3 s, and the door is still open at 5.9 s and closed at 6.1 s.
    world.setTimeScale(1e-7);
    run(10);
    EXPECT_TRUE(doorOpen());
    world.setTimeScale(1);
    run(2.9);
    EXPECT_TRUE(doorOpen());
    run(0.2);
    EXPECT_FALSE(doorOpen());
}

}  // namespace
