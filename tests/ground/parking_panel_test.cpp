// The parking display: which arrows a sequence of direction calls leaves visible, the
// vehicle controls switch, and which display registers.
#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "ground/parking_panel.h"

namespace {

// Destroys the display during a frame and calls it before the destruction takes effect, as a
// late caller in the frame of a scene change would.
class LateCaller : public sky::Component {
    // The guard on target matters from the second update on: the Ref turns false once the display
    // is gone, so later frames do nothing.
    SKY_COMPONENT(LateCaller)
public:
    sky::Ref<ParkingPanel> target;
    void onUpdate() override {
        if (!target)
            return;
        // Destroy comes before the call on purpose. The object is still reachable until the
        // destruction takes effect, so the call lands on a display that is already on its way out.
        world().destroy(target->object());
        target->showVehicleControls(true);
    }
};

class Display : public ::testing::Test {
protected:
    // The frame lets the new display register, which the registration test relies on when it reads
    // the instance straight after set-up.
    void SetUp() override {
        sky::log::setQuiet(true);
        display = build("Display");
        world.frame(1.0 / 60);
    }
    // Builds a display whose arrows and controls all start inactive, so whatever is active later
    // was switched on by a test. The component is added while the root is detached, and the
    // references are filled in before the next frame runs.
    ParkingPanel* build(const std::string& name) {
        sky::SceneObject& root = world.createDetached(name);
        auto& h = root.addComponent<ParkingPanel>();
        world.attach(root);
        auto arrow = [&](const char* n) {
            sky::SceneObject& a = world.createObject(n, &root);
            a.setActive(false);
            return &a.addComponent<sky::ui::Image>();
        };
        h.upperRightArrow = arrow("rightUp");
        h.upperLeftArrow = arrow("leftup");
        h.lowerRightArrow = arrow("rightbottom");
        h.lowerLeftArrow = arrow("leftBottom");
        sky::SceneObject& controls = world.createObject("Controls", &root);
        controls.setActive(false);
        h.vehicleControls = &controls;
        return &h;
    }
    // Joins the names of the active arrows with commas in a fixed order: upper right, upper left,
    // lower right, lower left. The order of the calls therefore does not affect the text, and no
    // active arrow gives an empty string.
    std::string visible() {
        std::string out;
        for (auto* ref :
             {&display->upperRightArrow, &display->upperLeftArrow, &display->lowerRightArrow, &display->lowerLeftArrow}) {
            if ((*ref)->object().activeSelf())
                out += (out.empty() ? "" : ",") + (*ref)->object().name();
        }
        return out;
    }
    sky::World world;
    ParkingPanel* display = nullptr;
};

struct ArrowCase {
    std::vector<int> calls;
    const char* visible;
};

class ArrowSequence : public Display, public ::testing::WithParamInterface<ArrowCase> {};

// Numbers 0 to 3 pick an arrow and hide the one before. With {3, -1, 4}, 3 shows leftBottom and
// the two numbers out of range leave it showing.
TEST_P(ArrowSequence, ShowsExactlyTheLastValidArrow) {
    for (int n : GetParam().calls)
        display->showDirectionArrow(n);
    EXPECT_EQ(visible(), GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ArrowSequence,
    ::testing::Values(ArrowCase{{0}, "rightUp"}, ArrowCase{{1}, "leftup"},
                      ArrowCase{{2}, "rightbottom"}, ArrowCase{{3}, "leftBottom"},
                      ArrowCase{{2, 3}, "leftBottom"}, ArrowCase{{2, 5}, "rightbottom"},
                      ArrowCase{{3, -1, 4}, "leftBottom"}, ArrowCase{{5}, ""}));

// All four arrows are switched on by hand, so a display that hid them before checking the number
// would fail here.
TEST_F(Display, UnknownNumberLeavesEveryArrowAsItWas) {
    for (auto* ref :
         {&display->upperRightArrow, &display->upperLeftArrow, &display->lowerRightArrow, &display->lowerLeftArrow}) {
        (*ref)->object().setActive(true);
    }
    display->showDirectionArrow(7);
    EXPECT_EQ(visible(), "rightUp,leftup,rightbottom,leftBottom");
}

TEST_F(Display, VehicleControlsFollowTheFlagUntilTheDisplayGoes) {
    display->showVehicleControls(true);
    EXPECT_TRUE(display->vehicleControls->activeSelf());
    display->showVehicleControls(false);
    EXPECT_FALSE(display->vehicleControls->activeSelf());
    // The controls live outside the display here, so they outlast it.
    sky::SceneObject& controls = world.createObject("LooseControls");
    // Starting inactive makes a late showVehicleControls(true) visible: if the dying display still
    // obeyed it, the last check would find the controls active.
    controls.setActive(false);
    display->vehicleControls = &controls;
    world.createObject("Caller").addComponent<LateCaller>().target = display;
    world.frame(1.0 / 60);
    EXPECT_EQ(world.findByName("Display"), nullptr);
    EXPECT_FALSE(controls.activeSelf());
}

// The second display is built while the first is live, so it is passed over. It does not take the
// place when the first goes either: the instance is empty until a third display is built.
TEST_F(Display, FirstLiveDisplayRegistersAndAReloadReplacesIt) {
    EXPECT_EQ(ParkingPanel::instance.get(), display);
    ParkingPanel* second = build("Second");
    world.frame(1.0 / 60);
    EXPECT_EQ(ParkingPanel::instance.get(), display);
    world.destroy(display->object());
    world.frame(1.0 / 60);
    EXPECT_FALSE(ParkingPanel::instance);
    ParkingPanel* third = build("Third");
    world.frame(1.0 / 60);
    EXPECT_EQ(ParkingPanel::instance.get(), third);
    (void)second;
}

}  // namespace
