/*
 * Plays the first-flight tutorial against a scene of hidden graphics and checks which prompt shows
 * at each moment. The scripted part runs from the hold prompt through the start button to full
 * throttle, which stores completion; the other part flies an aeroplane into the tutorial's box or
 * sphere to bring up the tilt or throttle hint. TutorialScene wires everything and runs one step,
 * so each test begins with the tutorial started.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/packages/animator.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"
#include "flight/first_flight_tutorial.h"
#include "core/stored_keys.h"
#include "tests/flight/zone_fixture.h"

using sky::test::ZoneLevel;
using sky::test::ZoneWorld;

namespace {

// The tutorial's graphics (all hidden), the throttle bar with its pointer at child 1, and
// the tutorial object with its two volumes in the state the scene gives them.
struct TutorialScene {
    explicit TutorialScene(ZoneLevel level, bool boxOn = true, bool sphereOn = true) : w(level) {
        sky::SceneObject& bar = w.object("Throttle Bar");
        throttle = &bar.addComponent<sky::ui::Scrollbar>();
        // The handle is there to take child index 0, which leaves index 1 for the pointer.
        w.object("Handle", {}, "", &bar);
        pointer = &w.object("Pointer", {}, "", &bar);
        pointerAnimation = &pointer->addComponent<sky::Animator>();
        pointer->setActive(false);
        // The loop runs over the addresses of the member pointers, so each new object is stored in
        // the member itself and not in a copy.
        for (auto** o : {&startButtonPointer, &holdSteadyPrompt, &tiltHint, &steerHint}) {
            *o = &w.object("Graphic");
            (*o)->setActive(false);
        }
        sky::SceneObject& holder = w.world.createDetached("Tutorial");
        box = &holder.addComponent<sky::Collider>();
        box->isTrigger = true;
        box->size = {10, 10, 10};
        box->setEnabled(boxOn);
        sphere = &holder.addComponent<sky::Collider>();
        sphere->shape = "sphere";
        sphere->radius = 5;
        sphere->isTrigger = true;
        sphere->setEnabled(sphereOn);
        // Added and filled in while the holder is detached, so the tutorial has its throttle bar
        // and graphics before its first frame.
        tutorial = &holder.addComponent<FirstFlightTutorial>();
        tutorial->throttleBar = throttle;
        tutorial->startButtonPointer = startButtonPointer;
        tutorial->holdSteadyPrompt = holdSteadyPrompt;
        tutorial->tiltHint = tiltHint;
        tutorial->steerHint = steerHint;
        w.world.attach(holder);
        // Gives the controller its own link to the tutorial, for the tests where starting the
        // engine must count as pressing the button.
        w.level->firstFlightTutorial = &holder;
        // Lets the tutorial start and choose its volumes; the volume tests read the enabled flags
        // right after construction.
        w.steps(1);
    }
    // The default of -1 keeps a key that was never written apart from a stored 0.
    int tutorialState() const { return w.store->getInt("TutorialState", -1); }
    /// The player's aeroplane: a Player-tagged root whose hull carries the collider.
    sky::SceneObject& aeroplane(glm::vec3 pos) {
        sky::SceneObject& root = w.object("Plane", pos, "Player");
        auto& body = root.addComponent<sky::Rigidbody>();
        // A kinematic body without gravity stays where the test puts it, so entering a volume
        // depends on moveTo alone.
        body.isKinematic = true;
        body.useGravity = false;
        w.object("Hull", {}, "Body", &root).addComponent<sky::Collider>().size = {2, 2, 2};
        return root;
    }

    ZoneWorld w;
    sky::ui::Scrollbar* throttle = nullptr;
    sky::SceneObject* pointer = nullptr;
    sky::Animator* pointerAnimation = nullptr;
    sky::SceneObject* startButtonPointer = nullptr;
    sky::SceneObject* holdSteadyPrompt = nullptr;
    sky::SceneObject* tiltHint = nullptr;
    sky::SceneObject* steerHint = nullptr;
    sky::Collider* box = nullptr;
    sky::Collider* sphere = nullptr;
    FirstFlightTutorial* tutorial = nullptr;
};

TEST(FirstFlightTutorial, FirstFlightStepsAndTheStoredCompletion) {
    TutorialScene s({.number = 2});
    // The hold prompt is up at 1 s; by 2.2 s it has gone and the start pointer has taken its
    // place.
    s.w.seconds(1);
    EXPECT_TRUE(s.holdSteadyPrompt->activeSelf());
    EXPECT_FALSE(s.startButtonPointer->activeSelf());

    s.w.seconds(1.2);
    EXPECT_FALSE(s.holdSteadyPrompt->activeSelf());
    EXPECT_TRUE(s.startButtonPointer->activeSelf());
    // The animation flag is already set while the pointer is still hidden, so the two are checked
    // separately.
    EXPECT_TRUE(s.pointerAnimation->getBool("up"));
    EXPECT_FALSE(s.pointer->activeSelf());

    s.w.seconds(3);
    EXPECT_FALSE(s.pointer->activeSelf()) << "waits for the start button";
    // Calling by name through the registry also checks that the operation is registered under this
    // name, which a direct call would not.
    ASSERT_TRUE(sky::data::callOperation(*s.tutorial, "pressStartButton"));
    s.w.steps(1);
    EXPECT_TRUE(s.pointer->activeSelf());

    s.throttle->setValue(0.999f);
    s.w.seconds(1);
    EXPECT_FALSE(s.tutorial->fullThrottle) << "only exactly 1 is full throttle";
    EXPECT_TRUE(s.pointer->activeSelf());
    EXPECT_EQ(s.tutorialState(), 0) << "nothing stored before the end";

    s.throttle->setValue(1);
    s.w.steps(1);
    EXPECT_TRUE(s.tutorial->fullThrottle);
    EXPECT_FALSE(s.pointer->activeSelf());
    EXPECT_EQ(s.tutorialState(), 1);
    EXPECT_TRUE(s.startButtonPointer->activeSelf()) << "the start pointer is left as it was";

    // Full throttle is latched: pulling the bar back to half must not undo it.
    s.throttle->setValue(0.5f);
    s.w.steps(2);
    EXPECT_TRUE(s.tutorial->fullThrottle) << "never cleared";
}

TEST(FirstFlightTutorial, LeavingEarlyKeepsTheTutorialUnfinished) {
    TutorialScene s({.number = 2});
    s.w.seconds(2.5);
    s.tutorial->pressStartButton();
    s.w.seconds(1);
    // The tutorial goes away after the start button but before full throttle, the step that stores
    // 1, so the state must still be 0.
    s.w.world.destroy(s.tutorial->object());
    s.w.steps(2);
    EXPECT_EQ(s.tutorialState(), 0);
}

struct EngineStartCase {
    int level, storedState;
    bool pressesStart;
};

class TutorialEngineStart : public ::testing::TestWithParam<EngineStartCase> {};

// The controller starting the engine by itself counts as pressing the start button in the
// level-2 tutorial until it has been finished once.
TEST_P(TutorialEngineStart, ControllerStartsTheEngine) {
    const EngineStartCase c = GetParam();
    TutorialScene s({.number = c.level, .tutorialState = c.storedState});
    // By 2.5 s the hold prompt is over and the script is waiting for the button, so a press that
    // counts shows the pointer within one step.
    s.w.seconds(2.5);
    s.w.level->startEngine();
    s.w.steps(1);
    EXPECT_EQ(s.tutorial->startButtonPressed, c.pressesStart);
    EXPECT_EQ(s.pointer->activeSelf(), c.pressesStart);
}

// The second and third rows each change one value of the first, the stored state or the level, and
// either change alone is enough for the engine start not to count.
INSTANTIATE_TEST_SUITE_P(Table, TutorialEngineStart,
                         ::testing::Values(EngineStartCase{2, 0, true},
                                           EngineStartCase{2, 1, false},
                                           EngineStartCase{3, 0, false}));

// One flight into the volumes: the level, the enabled flags before and after the tutorial starts,
// and which hint entering must bring up.
struct VolumeCase {
    ZoneLevel level;
    bool boxOn, sphereOn;        // as the scene has them
    bool boxAfter, sphereAfter;  // once the tutorial has started
    bool tilt, throttle;         // what flying in shows
};

void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << "level " << c.level.number << (c.level.airplane ? " flight" : " ground") << ", box "
        << c.boxOn << ", sphere " << c.sphereOn;
}

class TutorialVolumes : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(TutorialVolumes, FlyingInShowsTheTiltOrTheThrottleHint) {
    const VolumeCase c = GetParam();
    TutorialScene s(c.level, c.boxOn, c.sphereOn);
    EXPECT_EQ(s.box->enabled(), c.boxAfter);
    EXPECT_EQ(s.sphere->enabled(), c.sphereAfter);

    // The volumes reach 5 units from the origin, so at z = -50 the hull is well outside. The step
    // taken there makes the later move a real entry and not an overlap from the start.
    sky::SceneObject& plane = s.aeroplane({0, 0, -50});
    s.w.steps(1);
    s.w.moveTo(plane, {0, 0, 0});
    s.w.steps(1);
    EXPECT_EQ(s.pointer->activeSelf(), c.throttle);
    if (c.throttle) {
        EXPECT_TRUE(s.pointerAnimation->getBool("down"));
    }
    // Samples fall 4.1, 8.1 and 12.1 s after the entry step: the tilt hint shows at the first, the
    // steer hint at the second and neither at the third.
    s.w.seconds(4.1);
    EXPECT_EQ(s.tiltHint->activeSelf(), c.tilt);
    s.w.seconds(4);
    EXPECT_FALSE(s.tiltHint->activeSelf());
    EXPECT_EQ(s.steerHint->activeSelf(), c.tilt);
    s.w.seconds(4);
    EXPECT_FALSE(s.steerHint->activeSelf());

    // In the throttle row the pointer has stayed up through all twelve seconds; only the full bar
    // takes it away.
    s.throttle->setValue(1);
    s.w.steps(2);
    EXPECT_FALSE(s.pointer->activeSelf()) << "the throttle hint ends at full throttle";
}

// In the first row the start swaps the scene's choice, box off and sphere on, for the reverse. In
// the last row the box is still enabled after the start yet entering shows nothing, so the enabled
// flag alone does not decide whether a hint appears.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialVolumes,
    ::testing::Values(
        // Level 2 always uses the box, whatever the scene says.
        VolumeCase{{.number = 2}, false, true, true, false, true, false},
        // Elsewhere the scene's choice stands.
        VolumeCase{{.number = 5}, false, true, false, true, false, true},
        VolumeCase{{.number = 5}, true, false, true, false, true, false},
        // Ground-vehicle levels ignore the volumes.
        VolumeCase{{.number = 2, .airplane = false}, true, true, true, false, false, false}));

}  // namespace
