/*
 * Drives vehicle parking by hand-delivered stay events and checks the fill, the notices and what
 * follows a finished stop. In simple mode the stays come from the spot's volume, in reverse mode
 * from its latch collider, and the fill grows only while both ends are reported inside. A stay
 * adds 0.009, so 111 stays give 0.999, the 112th is capped at 1 and the 113th finishes the stop.
 * Finishing ends the level, or with handsOverToPassengers set raises the hand-over signal and
 * starts timed steps that lead to a second spot. Timed steps need run(), since stay events alone
 * do not advance the clock.
 */
#include <vector>

#include "tests/ground/ground_level_fixture.h"

namespace {

class ParkingTest : public GroundLevelFixture {};

// The volume is a child of the placed spot, so it is the parent's position that has to match pos1.
TEST_F(ParkingTest, StartPlacesTheFirstSpotAndArmsBothEnds) {
    build(LevelConfig{});
    EXPECT_EQ(parking->spotNumber, 1);
    EXPECT_TRUE(points1->activeSelf());
    ASSERT_EQ(spotCount(), 1);
    sky::Collider* volume = spotVolume();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->object().parent()->transform().position(), pos1->transform().position());
    EXPECT_TRUE(front->activeSelf());
    EXPECT_TRUE(back->activeSelf());
    EXPECT_EQ(parking->fillImage.get(), fillImage);
    EXPECT_EQ(parking->controller.get(), controller);
}

// The fill image is switched off first, so finding it enabled afterwards shows that the stays
// turned it on. The amount remains 0 even with both ends reported inside, because neither parking
// mode is chosen.
TEST_F(ParkingTest, NeitherModeLeavesTheEndsOffAndNeverFills) {
    build(LevelConfig{}, /*simple=*/false, /*reverse=*/false);
    EXPECT_FALSE(front->activeSelf());
    EXPECT_FALSE(back->activeSelf());
    fillImage->setEnabled(false);
    sky::Collider& volume = *spotVolume();
    endsInside(volume, true, true);
    stays(volume, 200);
    EXPECT_TRUE(fillImage->enabled());
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 0.f);
}

// A full bar is not yet a finished stop: the 112th stay only brings the amount to 1, and the stay
// after it sees the full bar and completes. The count starts from an empty bar, so any earlier
// stay in this test would shift it.
TEST_F(ParkingTest, FillTakes112StaysAndThe113thCompletesOnce) {
    build(LevelConfig{});
    sky::Collider& volume = *spotVolume();
    parking->onTriggerEnter(volume);
    endsInside(volume, true, true);
    stays(volume, 111);
    EXPECT_NEAR(fillImage->fillAmount, 0.999f, 1e-4f);
    stays(volume, 1);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 1.f);
    EXPECT_FALSE(gsh().levelEnded);
    EXPECT_TRUE(volume.enabled());

    stays(volume, 1);
    EXPECT_TRUE(gsh().levelEnded);
    EXPECT_TRUE(controller->levelCompleteDialog->activeSelf());
    EXPECT_FALSE(volume.enabled()) << "the spot's box collider goes off";
    EXPECT_FALSE(fillImage->object().parent()->activeSelf());
    EXPECT_FALSE(fillImage->enabled());
}

// 89 stays give 0.801. Leaving resets that to 0, so ten stays after re-entry give 0.09 and not
// 0.891. The ends need no second report, because only the vehicle's own exit hook was called and
// their state is unchanged.
TEST_F(ParkingTest, LeavingTheSpotLosesTheFill) {
    build(LevelConfig{});
    sky::Collider& volume = *spotVolume();
    parking->onTriggerEnter(volume);
    endsInside(volume, true, true);
    stays(volume, 89);
    EXPECT_NEAR(fillImage->fillAmount, 0.801f, 1e-4f);
    parking->onTriggerExit(volume);
    EXPECT_FALSE(fillImage->enabled());
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 0.f);
    parking->onTriggerEnter(volume);
    stays(volume, 10);
    EXPECT_TRUE(fillImage->enabled());
    EXPECT_NEAR(fillImage->fillAmount, 0.09f, 1e-4f);
}

// Unlike leaving the spot, an end outside keeps the amount: 50 stays give 0.45, the 60 stays with
// one end out add nothing, and the next full stay makes it 0.459.
TEST_F(ParkingTest, OneEndOutsidePausesTheFill) {
    build(LevelConfig{});
    sky::Collider& volume = *spotVolume();
    endsInside(volume, true, true);
    stays(volume, 50);
    const float held = fillImage->fillAmount;
    endsInside(volume, /*front=*/false, /*back=*/true);
    stays(volume, 30);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, held);
    endsInside(volume, true, false);
    stays(volume, 30);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, held);
    endsInside(volume, true, true);
    stays(volume, 1);
    EXPECT_NEAR(fillImage->fillAmount, held + VehicleParking::kFillStep, 1e-5f);
}

// While an end is outside the spot the fill waits and the notification says what to do; it comes
// back as it was once both ends are in, or once the vehicle leaves.
TEST_F(ParkingTest, AHeldFillSaysWhatIsWrongAndTheNoticeComesBack) {
    build(LevelConfig{});
    sky::Collider& volume = *spotVolume();
    // The vehicle stands straight on the bay's axis, its ends 4 m either side of the centre
    // (the bay is 9 m long): an end reported outside is out past a bay end.
    vehicle->transform().setPosition(volume.object().transform().position());
    front->transform().setLocalPosition({0, 0, 4});
    back->transform().setLocalPosition({0, 0, -4});
    notice->setText("Drive to the marked spot");
    struct Case {
        bool front, back;
        const char* text;
    };
    // The two hints come one after the other before both ends are in. Getting the first text back
    // shows that the second hint did not store "MOVE FORWARD" as the text to restore.
    for (Case c : {Case{true, false, "MOVE FORWARD"}, {false, true, "BACK UP"},
                   {true, true, "Drive to the marked spot"}}) {
        endsInside(volume, c.front, c.back);
        stays(volume, 2);
        EXPECT_EQ(notice->text, c.text) << c.front << c.back;
    }
    // Askew: the front end swings out over the side line.
    vehicle->transform().setLocalEulerDegrees({0, 40, 0});
    // At 40 degrees an end 4 m from the middle lies about 2.6 m to the side and 3.1 m along, so
    // the angle is reported although the back end counts as inside.
    endsInside(volume, false, true);
    stays(volume, 2);
    EXPECT_EQ(notice->text, "STRAIGHTEN UP");
    parking->onTriggerExit(volume);
    EXPECT_EQ(notice->text, "Drive to the marked spot");
}

// The latch blocks further entries until the front end leaves, but the entry flags outlive it.
// After a front entry, a front exit and a back entry, both flags are true, a state the reverse
// parking branches have to cope with.
TEST_F(ParkingTest, TheLatchRemembersWhichEndEnteredFirst) {
    build(LevelConfig{});
    auto* latch = world.findComponent<SpotEntry>();
    latch->onTriggerEnter(*frontCollider);
    EXPECT_TRUE(latch->frontEntered);
    EXPECT_TRUE(latch->latched);
    latch->onTriggerEnter(*backCollider);
    EXPECT_FALSE(latch->backEntered) << "latched: a later entry changes nothing";
    latch->onTriggerExit(*backCollider);
    EXPECT_TRUE(latch->latched) << "only the front end leaving re-arms the latch";
    latch->onTriggerExit(*frontCollider);
    EXPECT_FALSE(latch->latched);
    latch->onTriggerEnter(*backCollider);
    EXPECT_TRUE(latch->backEntered);
    EXPECT_TRUE(latch->frontEntered) << "flags are never cleared";
}

// Stays go to the latch collider here, while endsInside still reports against the spot's volume;
// reverse parking needs both. The latch must get its entry before the first stay, since the flags
// it sets choose between the wrong-parking notice and the fill.
TEST_F(ParkingTest, ReverseParkingFrontFirstIsWrongAndBackFirstFillsWithoutCompleting) {
    build(LevelConfig{}, /*simple=*/false, /*reverse=*/true);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_TRUE(front->activeSelf());
    auto* latch = world.findComponent<SpotEntry>();
    sky::Collider& latchVolume = *latchCollider();
    sky::Collider& volume = *spotVolume();

    latch->onTriggerEnter(*frontCollider);
    endsInside(volume, true, true);
    stays(latchVolume, 1);
    EXPECT_EQ(notice->text, "Wrong Parking");
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 0.f);

    // Drive out (the front end leaves the latch), back in with the back end first: in this
    // spot both flags are now set and the back-first branch wins.
    latch->onTriggerExit(*frontCollider);
    latch->onTriggerEnter(*backCollider);
    // Clearing the text makes a repeated "Wrong Parking" show up, as the front flag from the first
    // try is still set.
    notice->setText("");
    stays(latchVolume, 111);
    EXPECT_EQ(notice->text, "");
    EXPECT_NEAR(fillImage->fillAmount, 0.999f, 1e-4f);
    stays(latchVolume, 1);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 1.f);
    EXPECT_EQ(notice->text, "") << "as in simple parking, the stay after the fill finishes";
    stays(latchVolume, 1);
    EXPECT_EQ(notice->text, "Now take camper trailor to the Forest");
    EXPECT_FALSE(fillImage->object().parent()->activeSelf());
    stays(latchVolume, 5);
    EXPECT_FALSE(gsh().levelEnded) << "reverse parking never completes";
}

// The back end has entered first, so the order is right and only the ends' places hold the fill at
// 0. Both one-sided cases are tried with 20 stays, which would otherwise give 0.18.
TEST_F(ParkingTest, ReverseFillNeedsTheBackEndInside) {
    build(LevelConfig{}, false, true);
    auto* latch = world.findComponent<SpotEntry>();
    latch->onTriggerEnter(*backCollider);
    sky::Collider& volume = *spotVolume();
    endsInside(volume, /*front=*/true, /*back=*/false);
    stays(*latchCollider(), 20);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 0.f);
    endsInside(volume, /*front=*/false, /*back=*/true);
    stays(*latchCollider(), 20);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 0.f) << "the front end must be inside as well";
}

// A passenger hand-over: frozen vehicle, hidden buttons, the notification raised; the stay
// events that arrive before spot 1 goes repeat it, yet the second spot comes only once.
TEST_F(ParkingTest, HandOverRepeatsUntilTheSpotGoesAndPlacesTheSecondSpotOnce) {
    build(LevelConfig{});
    // This flag is read when the stop finishes, so it has to be set before the 113th stay;
    // otherwise the level would end there.
    parking->handsOverToPassengers = true;
    int raised = 0;
    sky::SceneObject& listener = world.createObject("Listener");
    // A subscription needs a component as its owner, and a VehicleEnd on a separate object serves
    // as one here. The callback counts into a local variable, so it must not be raised after this
    // test has returned.
    auto& counter = listener.addComponent<VehicleEnd>();
    VehicleParking::passengerHandOver.subscribe(counter, "count", [&raised] { ++raised; });

    sky::Collider& volume = *spotVolume();
    endsInside(volume, true, true);
    stays(volume, 112);
    stays(volume, 1);
    EXPECT_EQ(parking->spotNumber, 2);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(vehicle->component<sky::Rigidbody>()->kinematic());
    EXPECT_FALSE(controller->topBar->activeSelf());
    EXPECT_FALSE(points1->activeSelf());
    EXPECT_TRUE(points2->activeSelf());
    EXPECT_TRUE(volume.enabled()) << "a hand-over leaves the spot's collider on";
    EXPECT_FALSE(gsh().levelEnded);

    // Each further stay counts as another finish: three of them take spotNumber from 2 to 5 and
    // the raise count from 1 to 4. The timed steps below must still produce a single second spot.
    stays(volume, 3);  // the frozen vehicle still stands in spot 1
    EXPECT_EQ(parking->spotNumber, 5);
    EXPECT_EQ(raised, 4);

    // The runs add up to checkpoints around the timed steps: at 0.25 s spot 1 is still there, at
    // 0.35 s it is gone, at 0.45 s the flag and the bar are reset, and at 0.55 s spot 2 stands.
    // After spot 1 goes, its volume must not be used, so the spot is looked up again.
    run(0.25);
    EXPECT_EQ(spotCount(), 1) << "spot 1 goes 0.3 s after the hand-over";
    run(0.1);
    EXPECT_EQ(spotCount(), 0);
    EXPECT_TRUE(parking->handsOverToPassengers);
    run(0.1);
    EXPECT_FALSE(parking->handsOverToPassengers);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 0.f);
    EXPECT_FALSE(fillImage->enabled());
    run(0.1);
    ASSERT_EQ(spotCount(), 1) << "the second spot, once";
    EXPECT_EQ(spotVolume()->object().parent()->transform().position(), pos2->transform().position());
    run(1);
    EXPECT_EQ(spotCount(), 1);
}

// At this time scale 0.6 real seconds advance game time by only 0.000006 s, far short of the 0.3 s
// that removes spot 1. Both spots therefore stand at once, which separates the two clocks.
TEST_F(ParkingTest, SecondSpotDelayRunsInRealTime) {
    build(LevelConfig{});
    parking->handsOverToPassengers = true;
    sky::Collider& volume = *spotVolume();
    endsInside(volume, true, true);
    stays(volume, 113);
    world.setTimeScale(1e-5);
    run(0.6);
    EXPECT_FALSE(parking->handsOverToPassengers) << "the 0.4 s reset follows real time";
    EXPECT_EQ(spotCount(), 2) << "spot 1 waits for game time; spot 2 came in real time";
}

TEST_F(ParkingTest, AfterTheHandOverTheSecondSpotCompletesTheLevel) {
    build(LevelConfig{});
    parking->handsOverToPassengers = true;
    sky::Collider& first = *spotVolume();
    endsInside(first, true, true);
    stays(first, 113);
    // Long enough for spot 1 to go, the flag to reset and spot 2 to appear. With the flag still
    // set, the second stop would hand over again instead of ending the level, and an earlier
    // lookup could return the first spot.
    run(0.6);
    sky::Collider& second = *spotVolume();
    EXPECT_FALSE(fillImage->object().parent()->activeSelf()) << "the first finish hid the bar";
    parking->onTriggerEnter(second);
    EXPECT_TRUE(fillImage->object().parent()->activeSelf()) << "the second stop shows its bar";
    endsInside(second, true, true);
    // The reset emptied the bar, so the second stop needs the full 113 stays again.
    stays(second, 113);
    EXPECT_TRUE(gsh().levelEnded);
    EXPECT_FALSE(second.enabled());
}

// Subscribers run in the order they were added, across owners, and a subscription is identified by
// owner and name together. Removing "x" of a therefore leaves b's "x" and a's "y", and removing an
// unknown name changes nothing.
TEST(PassengerwalkerTest, CallsInOrderSkipsTheDestroyedAndUnsubscribesOneAtATime) {
    sky::World world;
    auto& a = world.createObject("A").addComponent<VehicleEnd>();
    auto& b = world.createObject("B").addComponent<VehicleEnd>();
    HandOverSignal walk;
    EXPECT_TRUE(walk.empty());
    std::vector<std::string> calls;
    walk.subscribe(a, "x", [&] { calls.push_back("a.x"); });
    walk.subscribe(b, "x", [&] { calls.push_back("b.x"); });
    walk.subscribe(a, "y", [&] { calls.push_back("a.y"); });
    walk.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.x", "b.x", "a.y"}));

    calls.clear();
    walk.unsubscribe(a, "x");
    walk.unsubscribe(a, "nothing");
    walk.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.x", "a.y"}));

    calls.clear();
    // No frame runs between the destroy and the raise, so a subscriber has to be skipped as soon
    // as its object is marked for destruction.
    world.destroy(b.object());
    walk.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.y"}));
}

}  // namespace
