// The parking display: which arrows a sequence of direction calls leaves visible, the
// vehicle controls switch, and which display registers.
#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "ground/parking_ui_handler.h"

namespace {

// Destroys the display during a frame and calls it before the destruction takes effect, as a
// late caller in the frame of a scene change would.
class LateCaller : public sky::Component {
    // The Ref goes false when the display is gone, which keeps the caller from touching it in any
    // later frame.
    SKY_COMPONENT(LateCaller)
public:
    sky::Ref<ParkingUIHandler> target;
    void onUpdate() override {
        if (!target)
            return;
        // The order is the point of the test: the display is marked for destruction first, and the
        // call then reaches it while it can still be accessed in the same frame.
        world().destroy(target->object());
        target->Vehicle_Controls(true);
    }
};

class Display : public ::testing::Test {
protected:
    // Running one frame gives the display the chance to register itself, so tests can compare puh
    // with it at once.
    void SetUp() override {
        sky::log::setQuiet(true);
        display = build("Display");
        world.frame(1.0 / 60);
    }
    // Arrows and controls are created inactive, which makes a test's own calls the only source of
    // active ones. The references are assigned after the root is attached but before any frame
    // runs, and a caller has to run that frame itself.
    ParkingUIHandler* build(const std::string& name) {
        sky::SceneObject& root = world.createDetached(name);
        auto& h = root.addComponent<ParkingUIHandler>();
        world.attach(root);
        auto arrow = [&](const char* n) {
            sky::SceneObject& a = world.createObject(n, &root);
            a.setActive(false);
            return &a.addComponent<sky::ui::Image>();
        };
        h.rightUp = arrow("rightUp");
        h.leftup = arrow("leftup");
        h.rightbottom = arrow("rightbottom");
        h.leftBottom = arrow("leftBottom");
        sky::SceneObject& controls = world.createObject("Controls", &root);
        controls.setActive(false);
        h.vehicleControls = &controls;
        return &h;
    }
    // Reads the arrows in a fixed order, whatever the order of calls, and puts commas between the
    // names of the active ones. With 0 and 3 both active the result would be "rightUp,leftBottom";
    // with none it is empty.
    std::string visible() {
        std::string out;
        for (auto* ref :
             {&display->rightUp, &display->leftup, &display->rightbottom, &display->leftBottom}) {
            if ((*ref)->object().activeSelf())
                out += (out.empty() ? "" : ",") + (*ref)->object().name();
        }
        return out;
    }
    sky::World world;
    ParkingUIHandler* display = nullptr;
};

struct ArrowCase {
    std::vector<int> calls;
    const char* visible;
};

class ArrowSequence : public Display, public ::testing::WithParamInterface<ArrowCase> {};

// A valid number replaces the arrow shown before it, and a number outside 0 to 3 is ignored. So
// {2, 3} ends at leftBottom, {2, 5} stays at rightbottom, and {5} alone shows nothing.
TEST_P(ArrowSequence, ShowsExactlyTheLastValidArrow) {
    for (int n : GetParam().calls)
        display->SetHitDirection(n);
    EXPECT_EQ(visible(), GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ArrowSequence,
    ::testing::Values(ArrowCase{{0}, "rightUp"}, ArrowCase{{1}, "leftup"},
                      ArrowCase{{2}, "rightbottom"}, ArrowCase{{3}, "leftBottom"},
                      ArrowCase{{2, 3}, "leftBottom"}, ArrowCase{{2, 5}, "rightbottom"},
                      ArrowCase{{3, -1, 4}, "leftBottom"}, ArrowCase{{5}, ""}));

// Having all four arrows active is a state that single calls do not leave behind; it reveals any
// hiding done before the number is found to be unknown.
TEST_F(Display, UnknownNumberLeavesEveryArrowAsItWas) {
    for (auto* ref :
         {&display->rightUp, &display->leftup, &display->rightbottom, &display->leftBottom}) {
        (*ref)->object().setActive(true);
    }
    display->SetHitDirection(7);
    EXPECT_EQ(visible(), "rightUp,leftup,rightbottom,leftBottom");
}

TEST_F(Display, VehicleControlsFollowTheFlagUntilTheDisplayGoes) {
    display->Vehicle_Controls(true);
    EXPECT_TRUE(display->vehicleControls->activeSelf());
    display->Vehicle_Controls(false);
    EXPECT_FALSE(display->vehicleControls->activeSelf());
    // The controls live outside the display here, so they outlast it.
    sky::SceneObject& controls = world.createObject("LooseControls");
    // The loose controls begin inactive, so the late call with true would leave a trace if the
    // display being destroyed still acted on it.
    controls.setActive(false);
    display->vehicleControls = &controls;
    world.createObject("Caller").addComponent<LateCaller>().target = display;
    world.frame(1.0 / 60);
    EXPECT_EQ(world.findByName("Display"), nullptr);
    EXPECT_FALSE(controls.activeSelf());
}

// Registration happens only while the place is free. Second is built too early and stays
// unregistered even after the first display goes, which leaves puh empty until Third arrives.
TEST_F(Display, FirstLiveDisplayRegistersAndAReloadReplacesIt) {
    EXPECT_EQ(ParkingUIHandler::puh.get(), display);
    ParkingUIHandler* second = build("Second");
    world.frame(1.0 / 60);
    EXPECT_EQ(ParkingUIHandler::puh.get(), display);
    world.destroy(display->object());
    world.frame(1.0 / 60);
    EXPECT_FALSE(ParkingUIHandler::puh);
    ParkingUIHandler* third = build("Third");
    world.frame(1.0 / 60);
    EXPECT_EQ(ParkingUIHandler::puh.get(), third);
    (void)second;
}

}  // namespace
