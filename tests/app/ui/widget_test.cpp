/*
 * Checks the slider, scrollbar, joystick and image by setting values directly and by dragging with
 * pointers, then reading back the value, the moving parts and the events sent. The drag tests work
 * in pixels on a 1280×720 screen with its centre at (640, 360) and y growing downwards, so the
 * expected values follow from the widget's edges. Joystick output leaves through VirtualAxisSink,
 * for which a recording sink is installed during those tests.
 */
#include <map>

#include "tests/app/ui/ui_test_util.h"

namespace sky::ui::test {
namespace {

TEST_F(UiTest, SliderClampsAndRoundsAndNotifiesOnlyOnChange) {
    Slider& s = centred("s", nullptr, {0, 0}, {400, 40}).addComponent<Slider>();
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });
    s.setRange(0, 10);
    struct Case {
        bool whole;
        float in, out;
    };
    const Case cases[] = {{false, 12, 10}, {false, -3, 0},  {false, 3.4f, 3.4f},
                          {true, 3.4f, 3}, {true, 3.6f, 4}, {true, 10.7f, 10}};
    for (const Case& c : cases) {
        s.setWholeNumbers(c.whole);
        s.setValue(c.in);
        EXPECT_FLOAT_EQ(s.value(), c.out) << c.in << (c.whole ? " whole" : "");
    }
    // Drops the events of the cases above. The last case left the value at 10, which the next two
    // calls rely on.
    seen.clear();
    s.setValue(10);  // unchanged: no event
    s.setValue(25);  // clamped to the same value: no event
    EXPECT_TRUE(seen.empty());
    s.setRange(0, 5);  // the value follows the new range
    EXPECT_FLOAT_EQ(s.value(), 5);
    s.setValueWithoutNotify(2);
    // Only the clamp from 10 to 5 was sent, not the silent set to 2. Normalized, 2 in the range
    // 0..5 is 0.4.
    EXPECT_EQ(seen, (std::vector<float>{5}));
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
}

TEST_F(UiTest, SliderDragsAlongItsTrackAndMovesFillAndHandle) {
    SceneObject& o = centred("s", nullptr, {0, 0}, {400, 40});  // x 440..840
    SceneObject& area = make("area", &o, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    SceneObject& fill = make("fill", &area, {0, 0}, {0, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    SceneObject& handle = make("handle", &area, {0, 0}, {0, 1}, {.5f, .5f}, {0, 0}, {20, 0});
    Slider& s = o.addComponent<Slider>();
    s.fillRect = &fill;
    s.handleRect = &handle;
    s.setRange(0, 100);
    s.setWholeNumbers(true);
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    EXPECT_TRUE(ui.pointerDown(1, {540, 360}));  // a quarter along: jumps there
    EXPECT_FLOAT_EQ(s.value(), 25);
    // The fill grows by its right anchor and the handle is carried by its anchors; both take the
    // normalized 0.25, not the value 25.
    EXPECT_FLOAT_EQ(fill.component<RectTransform>()->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(handle.component<RectTransform>()->anchorMin.x, 0.25f);
    ui.pointerMove(1, {761, 500});  // off the slider vertically: still dragging
    // (761 − 440) / 400 = 0.8025, which is 80.25 in the range and rounds to 80.
    EXPECT_FLOAT_EQ(s.value(), 80);
    ui.pointerMove(1, {2000, 360});
    EXPECT_FLOAT_EQ(s.value(), 100);
    ui.pointerUp(1, {2000, 360});
    ui.pointerMove(1, {440, 360});  // no longer held
    EXPECT_FLOAT_EQ(s.value(), 100);
    EXPECT_EQ(seen, (std::vector<float>{25, 80, 100}));

    // Grabbing the handle off-centre keeps the grab point under the finger.
    s.setValue(50);  // handle centre at x 640
    // The handle is 20 px wide, x 630..650, so 645 grabs it 5 px right of its centre and nothing
    // jumps. Moving to 685 puts the centre at 680: (680 − 440) / 400 = 0.6.
    ui.pointerDown(2, {645, 360});
    EXPECT_FLOAT_EQ(s.value(), 50);
    ui.pointerMove(2, {685, 360});
    EXPECT_FLOAT_EQ(s.value(), 60);
    ui.pointerUp(2, {685, 360});

    s.interactable = false;
    // x 500 would set 15 if the slider still took pointers.
    ui.pointerDown(3, {500, 360});
    EXPECT_FLOAT_EQ(s.value(), 60);
}

TEST_F(UiTest, ThrottleScrollbarDragsBottomToTop) {
    SceneObject& o = centred("throttle", nullptr, {0, 0}, {60, 400});  // y 160..560
    SceneObject& handle = make("handle", &o, {0, 0}, {1, 0}, {.5f, .5f}, {0, 0}, {0, 0});
    Scrollbar& bar = o.addComponent<Scrollbar>();
    bar.direction = Direction::BottomToTop;
    bar.handleRect = &handle;
    bar.setSize(0.2f);  // handle 80 px; its centre travels y 520 (value 0) .. 200 (value 1)
    bar.setValueWithoutNotify(0);
    std::vector<float> seen;
    bar.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    ui.pointerDown(1, {640, 360});  // on the track above the handle: the handle jumps there
    // (520 − 360) / 320 = 0.5, where 320 is the 400 px track less the 80 px handle. The handle
    // then starts at 0.5 × (1 − 0.2) = 0.4 of the track and ends at 0.6.
    EXPECT_NEAR(bar.value(), 0.5f, 1e-5f);
    auto* rt = handle.component<RectTransform>();
    EXPECT_NEAR(rt->anchorMin.y, 0.4f, 1e-5f);
    EXPECT_NEAR(rt->anchorMax.y, 0.6f, 1e-5f);
    ui.pointerMove(1, {640, 200});
    EXPECT_NEAR(bar.value(), 1.0f, 1e-5f);
    ui.pointerMove(1, {640, 50});
    EXPECT_NEAR(bar.value(), 1.0f, 1e-5f);
    ui.pointerMove(1, {640, 600});
    EXPECT_NEAR(bar.value(), 0.0f, 1e-5f);
    ui.pointerUp(1, {640, 600});
    EXPECT_EQ(seen.size(), 3u);  // 0.5, 1, 0: the repeated 1 sent nothing

    bar.setValue(7);
    EXPECT_FLOAT_EQ(bar.value(), 1);
    // Five steps leave four gaps of 0.25, and 0.3 lies nearest to 0.25.
    bar.setNumberOfSteps(5);  // 0, .25, .5, .75, 1
    bar.setValue(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
}

class RecordingSink : public VirtualAxisSink {
public:
    // Copies the axis name into the key, as a string_view does not own its text, and keeps the
    // last value written to each axis.
    void set(std::string_view axis, float value) override { axes[std::string(axis)] = value; }
    std::map<std::string, float> axes;
};

class JoystickTest : public UiTest {
protected:
    JoystickTest() { VirtualAxisSink::install(&sink); }
    // This body runs before the sink member and then the base's world are destroyed, so a joystick
    // that goes down with the world finds no dead sink installed.
    ~JoystickTest() override { VirtualAxisSink::install(nullptr); }
    RecordingSink sink;
};

TEST_F(JoystickTest, WritesAxesWhileHeldAndReturnsToZero) {
    canvas->referenceResolution = {640, 360};  // 2 pixels per unit at 1280×720
    SceneObject& base = centred("base", nullptr, {0, 0}, {100, 100});  // 200 px wide
    SceneObject& knob = centred("knob", &base, {0, 0}, {40, 40});
    Joystick& stick = base.addComponent<Joystick>();
    auto* knobRt = knob.component<RectTransform>();

    ui.pointerDown(1, {690, 360});  // half the radius to the right
    // 50 px out of a radius of 100 px.
    EXPECT_NEAR(sink.axes["Horizontal"], 0.5f, 1e-5f);
    EXPECT_NEAR(sink.axes["Vertical"], 0.0f, 1e-5f);
    EXPECT_NEAR(knobRt->anchoredPosition.x, 25.0f, 1e-4f);  // 50 px = 25 units
    ui.pointerMove(1, {640, 100});                          // far above: clamped to the rim
    EXPECT_NEAR(sink.axes["Horizontal"], 0.0f, 1e-5f);
    EXPECT_NEAR(sink.axes["Vertical"], 1.0f, 1e-5f);
    EXPECT_NEAR(knobRt->anchoredPosition.y, 50.0f, 1e-4f);
    // A second finger on the stick does not steer it.
    ui.pointerDown(2, {600, 400});
    // Pointer 2 is 40 px left of and 40 px below the centre, which would read −0.4 on both axes if
    // it steered.
    EXPECT_NEAR(sink.axes["Vertical"], 1.0f, 1e-5f);
    ui.pointerUp(2, {600, 400});
    EXPECT_NEAR(sink.axes["Vertical"], 1.0f, 1e-5f);
    ui.pointerUp(1, {640, 100});
    EXPECT_EQ(sink.axes["Horizontal"], 0.0f);
    EXPECT_EQ(sink.axes["Vertical"], 0.0f);
    EXPECT_EQ(stick.value(), glm::vec2(0.0f));
    EXPECT_EQ(knobRt->anchoredPosition, glm::vec2(0.0f));

    // Hiding the stick while it is held lets go too.
    ui.pointerDown(3, {560, 360});
    // 80 px left of the centre out of 100.
    EXPECT_NEAR(sink.axes["Horizontal"], -0.8f, 1e-5f);
    base.setActive(false);
    EXPECT_EQ(sink.axes["Horizontal"], 0.0f);
}

TEST_F(JoystickTest, DeadZoneReadsZeroAndRescalesTheRest) {
    SceneObject& base = centred("base", nullptr, {0, 0}, {200, 200});  // radius 100 px
    Joystick& stick = base.addComponent<Joystick>();
    stick.deadZone = 0.2f;
    ui.pointerDown(1, {655, 360});
    // 15 px of 100 is 0.15, inside the dead zone of 0.2.
    EXPECT_EQ(stick.value(), glm::vec2(0.0f));
    ui.pointerMove(1, {700, 360});  // 0.6 of the travel → (0.6 − 0.2) / 0.8
    EXPECT_NEAR(stick.value().x, 0.5f, 1e-5f);
}

TEST_F(UiTest, ImageSpriteAcceptsPicturesAndPaths) {
    Image& img = centred("i", nullptr, {0, 0}, {10, 10}).addComponent<Image>();
    img.setSprite("tick");
    EXPECT_EQ(img.spriteName(), "tick");
    img.setSprite("textures/plane.png");
    EXPECT_EQ(img.spriteName(), "textures/plane.png");
    EXPECT_EQ(img.picture.path, "textures/plane.png");
    img.setSprite("no_such_picture");  // logged, nothing changes
    EXPECT_EQ(img.spriteName(), "textures/plane.png");
    img.setSprite("joystick_knob");
    // Going back to a built-in name must clear the file path set before; spriteName() answers for
    // whichever of the two is in use.
    EXPECT_TRUE(img.picture.empty());
    EXPECT_EQ(img.sprite.name, "joystick_knob");
}

}  // namespace
}  // namespace sky::ui::test
