/*
 * Drives pointers through UiSystem against buttons laid out on the fixture's canvas, and checks
 * who takes the press, who gets the click and when a hold ends. Layout positions count from the
 * centre of a 1280×720 screen, so an object at {0, 0} is hit by a pointer at {640, 360}. A hold
 * belongs to a pointer id, so the id of a down must be used again for its move and up. Buttons
 * report in three ways that the tests read: the pressed state, the click count, and listeners or
 * bound operations.
 */
#include "app/platform/events.h"
#include "tests/app/ui/ui_test_util.h"

namespace sky::ui::test {
namespace {

TEST_F(UiTest, TopMostWidgetTakesThePointer) {
    Button& under = button("under", nullptr, {0, 0}, {200, 200});
    Button& over = button("over", nullptr, {50, 0}, {200, 200});  // later sibling: on top
    // click() reports whether the press reached the given object. `under` spans x 540..740 and
    // `over` x 590..790, so the centre of `under` at x 640 belongs to both and the later sibling
    // wins: the second click returns false and lands on `over`, giving it two.
    EXPECT_TRUE(ui.click(over.object()));
    EXPECT_FALSE(ui.click(under.object()));  // its centre lies under `over`
    EXPECT_EQ(under.clickCount(), 0u);
    EXPECT_EQ(over.clickCount(), 2u);

    // A canvas with a higher sorting order lies over one created after it.
    SceneObject& top = addCanvas("top", 5);
    // Created last but with order 1 against 5, so the sorting order must count for more than the
    // order of creation. The two buttons from above still lie under the same point on the
    // fixture's canvas, and `onTop` wins over them too.
    SceneObject& lower = addCanvas("lower", 1);
    Button& onTop = button("onTop", &top, {0, 0}, {100, 100});
    Button& onLower = button("onLower", &lower, {0, 0}, {100, 100});
    ui.pointerDown(1, {640, 360});
    EXPECT_TRUE(onTop.pressed());
    EXPECT_FALSE(onLower.pressed());
    ui.pointerUp(1, {640, 360});
    EXPECT_EQ(onTop.clickCount(), 1u);
}

TEST_F(UiTest, HiddenOrTransparentLayersLetPointersThrough) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*hide)(SceneObject& cover);
    };
    const Case cases[] = {
        {"inactive", [](SceneObject& c) { c.setActive(false); }},
        {"no raycasts",
         [](SceneObject& c) { c.addComponent<CanvasGroup>().blocksRaycasts = false; }},
        {"alpha 0", [](SceneObject& c) { c.addComponent<CanvasGroup>().alpha = 0; }},
        {"image not a target",
         [](SceneObject& c) { c.component<Image>()->raycastTarget = false; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Button& b = button(std::string("b ") + k.name, nullptr, {0, 0}, {100, 100});
        // Made after the button, so the cover is the later sibling and lies on top; at 300×300 it
        // hides the whole 100×100 button.
        SceneObject& cover = centred(std::string("cover ") + k.name, nullptr, {0, 0}, {300, 300});
        cover.addComponent<Image>();
        EXPECT_FALSE(ui.click(b.object()));  // a plain panel blocks what lies beneath
        // The press returns true because the cover takes it, although it has no button to press.
        // Pointer 7 is lifted before hide() runs, so no hold reaches the second half of the case.
        EXPECT_TRUE(ui.pointerDown(7, {640, 360}));
        ui.pointerUp(7, {640, 360});
        k.hide(cover);
        EXPECT_TRUE(ui.click(b.object()));
        b.object().setActive(false);  // out of the way of the next case
        cover.setActive(false);
    }
}

TEST_F(UiTest, TwoPointersPressTwoButtonsAtOnce) {
    Button& brake = button("brake", nullptr, {-300, 0}, {100, 100});
    Button& gear = button("gear", nullptr, {300, 0}, {100, 100});
    int brakePress = 0, brakeRelease = 0;
    brake.addPressListener([&] { ++brakePress; });
    brake.addReleaseListener([&] { ++brakeRelease; });

    // `brake` spans x 290..390 and `gear` x 890..990, both y 310..410, so each pointer lands at
    // the centre of its own button.
    EXPECT_TRUE(ui.pointerDown(1, {340, 360}));
    EXPECT_TRUE(ui.pointerDown(2, {940, 360}));
    EXPECT_TRUE(brake.pressed());
    EXPECT_TRUE(gear.pressed());
    EXPECT_EQ(brakePress, 1);
    // Moving one finger does not disturb the other's hold.
    ui.pointerMove(2, {950, 370});
    EXPECT_TRUE(brake.pressed());
    // (950, 370) is still inside `gear`, so lifting there counts as a click, while the hold of
    // pointer 1 is left alone.
    ui.pointerUp(2, {950, 370});
    EXPECT_EQ(gear.clickCount(), 1u);
    EXPECT_EQ(brake.clickCount(), 0u);
    EXPECT_TRUE(brake.pressed());
    // Releasing away from the button ends the hold without a click.
    ui.pointerUp(1, {640, 100});
    EXPECT_EQ(brake.clickCount(), 0u);
    EXPECT_FALSE(brake.pressed());
    EXPECT_EQ(brakeRelease, 1);
}

TEST_F(UiTest, SecondFingerOnSameButtonKeepsItHeldUntilTheLastLifts) {
    Button& b = button("b", nullptr, {0, 0}, {200, 200});
    int press = 0, release = 0;
    b.addPressListener([&] { ++press; });
    b.addReleaseListener([&] { ++release; });
    ui.pointerDown(1, {620, 360});
    ui.pointerDown(2, {660, 360});
    ui.pointerUp(1, {620, 360});
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(release, 0);
    ui.pointerUp(2, {660, 360});
    // Press fires for the first finger and release for the last, but each lift over the button
    // counts its own click: one press, one release, two clicks.
    EXPECT_EQ(press, 1);
    EXPECT_EQ(release, 1);
    EXPECT_EQ(b.clickCount(), 2u);
}

TEST_F(UiTest, ButtonsThatCannotBeUsedGetNoClick) {
    struct Case {
        const char* name;
        // Gets both objects, because a button can be ruled out by its own state or by the panel
        // above it.
        void (*disable)(Button& b, SceneObject& panel);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b, SceneObject&) { b.interactable = false; }},
        {"inactive", [](Button& b, SceneObject&) { b.object().setActive(false); }},
        {"panel inactive", [](Button&, SceneObject& p) { p.setActive(false); }},
        {"group not interactable",
         [](Button&, SceneObject& p) { p.addComponent<CanvasGroup>().interactable = false; }},
        {"component disabled", [](Button& b, SceneObject&) { b.setEnabled(false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneObject& panel = centred(std::string("panel ") + k.name, nullptr, {0, 0}, {400, 400});
        Button& b = button("b", &panel, {0, 0}, {100, 100});
        int clicks = 0;
        b.addClickListener([&] { ++clicks; });
        k.disable(b, panel);
        // click() must refuse, and a raw down and up at the button's centre must not click either.
        // What pointerDown returns is left open here; the listener and the counter decide.
        EXPECT_FALSE(ui.click(b.object()));
        ui.pointerDown(3, {640, 360});
        ui.pointerUp(3, {640, 360});
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(b.clickCount(), 0u);
        // Puts this case's button away, since the next one is laid out at the same centre.
        panel.setActive(false);
    }
}

TEST_F(UiTest, ButtonMadeUninteractableWhileHeldDoesNotClick) {
    Button& b = button("b", nullptr, {0, 0}, {100, 100});
    int release = 0;
    b.addReleaseListener([&] { ++release; });
    ui.pointerDown(1, {640, 360});
    // Changed between down and up: the press has already happened, so the hold must still end with
    // one release, but the lift no longer earns a click.
    b.interactable = false;
    ui.pointerUp(1, {640, 360});
    EXPECT_EQ(b.clickCount(), 0u);
    EXPECT_EQ(release, 1);
    EXPECT_FALSE(b.pressed());
}

TEST_F(UiTest, HoldEndsWhenTheButtonIsHidden) {
    Button& brake = button("brake", nullptr, {0, 0}, {100, 100});
    int release = 0;
    brake.addReleaseListener([&] { ++release; });
    ui.pointerDown(1, {640, 360});
    brake.object().setActive(false);
    // Checked before any lift: setActive(false) itself ends the hold and calls the release
    // listener.
    EXPECT_EQ(release, 1);
    EXPECT_FALSE(brake.pressed());
    // The lift that follows reaches nothing; showing the button again leaves it unpressed.
    brake.object().setActive(true);
    ui.pointerUp(1, {640, 360});
    EXPECT_EQ(brake.clickCount(), 0u);
    // Still 1: the release went out when the button was hidden, and the late lift must not send a
    // second.
    EXPECT_EQ(release, 1);
}

TEST_F(UiTest, ClickCallsTheBoundOperations) {
    Button& b = button("b", nullptr, {0, 0}, {100, 100});
    auto& rec = world.createObject("logic").addComponent<Recorder>();
    // A binding is a target, an operation name and an argument. `hit` takes no argument, so its
    // slot stays empty; `level` gets a fixed number that tells press (1) from release (0) in the
    // record.
    b.onClick.bindings.push_back({&rec, "hit", {}});
    b.onPress.bindings.push_back({&rec, "level", 1.0f});
    b.onRelease.bindings.push_back({&rec, "level", 0.0f});
    EXPECT_TRUE(ui.click(b.object()));
    // Pins the order within one click: press, then click, then release, which is why `hit` stands
    // between the two levels.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"level 1.000000", "hit", "level 0.000000"}));
}

TEST_F(UiTest, PointerOverUiTracksEachPointer) {
    button("b", nullptr, {0, 0}, {100, 100});
    ui.pointerMove(0, {640, 360});  // a hovering mouse
    ui.pointerDown(1, {10, 10});    // a finger on the game world
    EXPECT_TRUE(ui.pointerOverUi(0));
    EXPECT_FALSE(ui.pointerOverUi(1));
    // Id 99 has sent no event; an unknown pointer reads as not over the interface.
    EXPECT_FALSE(ui.pointerOverUi(99));
    // The button covers x 590..690 and y 310..410, so (10, 700) misses it and (650, 350) hits it;
    // the result of pointerDown says which.
    EXPECT_FALSE(ui.pointerDown(2, {10, 700}));
    EXPECT_TRUE(ui.pointerDown(3, {650, 350}));
    // A held pointer counts as over the interface even when dragged off the widget.
    ui.pointerMove(3, {10, 10});
    EXPECT_TRUE(ui.pointerOverUi(3));
    ui.pointerUp(3, {10, 10});
    // Lifting drops the hold, so the position alone counts again, and (10, 10) is outside the
    // button.
    EXPECT_FALSE(ui.pointerOverUi(3));
}

TEST_F(UiTest, CancelReleasesEveryPointerWithoutClicks) {
    Button& a = button("a", nullptr, {-200, 0}, {100, 100});
    Button& b = button("b", nullptr, {200, 0}, {100, 100});
    ui.pointerDown(1, {440, 360});
    ui.pointerDown(2, {840, 360});
    ui.cancelAllPointers();
    EXPECT_FALSE(a.pressed());
    EXPECT_FALSE(b.pressed());
    // Fingers stay on the screen after a cancel, so their lifts arrive later, right over the
    // buttons; with the holds gone they must not click.
    ui.pointerUp(1, {440, 360});
    ui.pointerUp(2, {840, 360});
    EXPECT_EQ(a.clickCount() + b.clickCount(), 0u);
}

TEST_F(UiTest, PlatformEventsRouteLikePointerCalls) {
    Button& b = button("b", nullptr, {0, 0}, {100, 100});
    auto event = [](InputEvent::Type type, int id, float x, float y) {
        InputEvent e;
        e.type = type;
        e.pointerId = id;
        e.x = x;
        e.y = y;
        return e;
    };
    UiSystem runtimeUi;  // the runtime's: the world comes with each call
    runtimeUi.handleEvents(world, {event(InputEvent::Type::PointerDown, 1, 640, 360),
                                   event(InputEvent::Type::PointerMove, 1, 650, 370),
                                   event(InputEvent::Type::PointerUp, 1, 650, 370)});
    // The move of 10 px stays inside the button, so down, move and up in one batch give one click.
    EXPECT_EQ(b.clickCount(), 1u);
    InputEvent focusLost;
    focusLost.type = InputEvent::Type::FocusLost;
    // Events are taken in list order: the press starts a hold, then the loss of focus ends it. The
    // lift in the next call finds no hold to finish, and the count stays at 1.
    runtimeUi.handleEvents(world, {event(InputEvent::Type::PointerDown, 2, 640, 360), focusLost});
    EXPECT_FALSE(b.pressed());
    runtimeUi.handleEvents(world, {event(InputEvent::Type::PointerUp, 2, 640, 360)});
    EXPECT_EQ(b.clickCount(), 1u);
}

}  // namespace
}  // namespace sky::ui::test
