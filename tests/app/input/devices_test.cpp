// Keys, pointers, the gamepad, the back key, focus loss, tilt and vibration.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/engine/log.h"
#include "app/input/input.h"
#include "tests/app/input/test_bindings.h"

namespace sky::input {
namespace {

// Feeds hand-built events to InputState and reads back the state they leave. The helpers make one
// event each, and every call to update stands for one frame: presses and releases show as edges
// for that frame only, while held keys, sticks and the mouse position carry over. An update with
// no events is therefore meaningful, as it ends the edges and lets the tilt smoothing move on.
// Each test starts from a fresh InputState with the shared test bindings.
InputEvent key(Key k, bool down, bool repeat = false) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    e.repeat = repeat;
    return e;
}

InputEvent pad(GamepadButton b, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::GamepadButtonDown : InputEvent::Type::GamepadButtonUp;
    e.button = b;
    return e;
}

InputEvent stick(GamepadAxis a, float v) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxisMotion;
    e.axis = a;
    e.value = v;
    return e;
}

// The tests use id 0 for the mouse and other ids for touches. x and y are absolute positions; the
// state works out the movement itself.
InputEvent pointer(InputEvent::Type type, int id, float x, float y) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent simple(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

// At this frame time, the loops of 120 empty updates below give the smoothed tilt two seconds to
// settle.
constexpr float kDt = 1.0f / 60;

TEST(Keys, EdgesLastOneFrameAndRepeatsAreIgnored) {
    InputState in(testBindings());
    in.update(std::vector{key(Key::W, true)}, kDt);
    EXPECT_TRUE(in.keyDown(Key::W));
    EXPECT_TRUE(in.keyHeld(Key::W));
    in.update(std::vector{key(Key::W, true, true)}, kDt);
    EXPECT_FALSE(in.keyDown(Key::W)) << "a repeat is not a new press";
    EXPECT_TRUE(in.keyHeld(Key::W));
    in.update(std::vector{key(Key::W, false)}, kDt);
    EXPECT_TRUE(in.keyUp(Key::W));
    EXPECT_FALSE(in.keyHeld(Key::W));
    in.update({}, kDt);
    EXPECT_FALSE(in.keyUp(Key::W));

    // A press and a release within one frame must show both edges, so a quick tap is not lost even
    // though the key never reads as held.
    in.update(std::vector{key(Key::Q, true), key(Key::Q, false)}, kDt);
    EXPECT_TRUE(in.keyDown(Key::Q));
    EXPECT_TRUE(in.keyUp(Key::Q));
    EXPECT_FALSE(in.keyHeld(Key::Q));
}

TEST(BackKey, EscapeOrGamepadBackWentDownThisFrameOnly) {
    struct Row {
        std::vector<InputEvent> press;
        std::vector<InputEvent> release;
    };
    const Row rows[] = {
        {{key(Key::Escape, true)}, {key(Key::Escape, false)}},
        {{pad(GamepadButton::B, true)}, {pad(GamepadButton::B, false)}},
        {{pad(GamepadButton::Back, true)}, {pad(GamepadButton::Back, false)}},
    };
    for (const Row& row : rows) {
        // A fresh state for each row keeps one key's press from hiding or faking the edge of the
        // next.
        InputState in(testBindings());
        in.update({}, kDt);
        EXPECT_FALSE(in.backPressed());
        in.update(row.press, kDt);
        EXPECT_TRUE(in.backPressed());
        in.update({}, kDt);
        EXPECT_FALSE(in.backPressed()) << "held is not pressed again";
        in.update(row.release, kDt);
        EXPECT_FALSE(in.backPressed());
    }
    InputState in(testBindings());
    in.update(std::vector{key(Key::Escape, true, true)}, kDt);
    EXPECT_FALSE(in.backPressed()) << "a repeat alone never counts";
}

TEST(Pointers, TouchLivesUntilTheFrameAfterItEndsAndTheMouseStays) {
    using T = InputEvent::Type;
    InputState in(testBindings());
    // The mouse only moves here and is never pressed, while the touch starts with a press.
    in.update(std::vector{pointer(T::PointerMove, 0, 10, 10), pointer(T::PointerDown, 1, 100, 50)},
              kDt);
    ASSERT_NE(in.pointer(1), nullptr);
    EXPECT_TRUE(in.pointer(1)->down);
    EXPECT_TRUE(in.pointer(1)->held);
    // Two moves in one frame add up: the delta runs from last frame's (100, 50) to the final (120,
    // 40), giving (20, -10), not just the last hop of (10, -5).
    in.update(std::vector{pointer(T::PointerMove, 1, 110, 45), pointer(T::PointerMove, 1, 120, 40)},
              kDt);
    EXPECT_FALSE(in.pointer(1)->down);
    EXPECT_EQ(in.pointer(1)->position, glm::vec2(120, 40));
    EXPECT_EQ(in.pointer(1)->delta, glm::vec2(20, -10));
    in.update(std::vector{pointer(T::PointerUp, 1, 120, 40)}, kDt);
    // The touch stays readable in the frame it ends, otherwise nobody could see its up edge; the
    // next update drops it.
    ASSERT_NE(in.pointer(1), nullptr);
    EXPECT_TRUE(in.pointer(1)->up);
    EXPECT_FALSE(in.pointer(1)->held);
    in.update({}, kDt);
    EXPECT_EQ(in.pointer(1), nullptr);
    // The mouse had no events since the first update and still keeps its place.
    ASSERT_NE(in.pointer(0), nullptr);
    EXPECT_EQ(in.pointer(0)->position, glm::vec2(10, 10));
}

TEST(Focus, LosingFocusReleasesEverythingWithEdges) {
    using T = InputEvent::Type;
    InputState in(testBindings());
    in.update(std::vector{key(Key::Space, true), pad(GamepadButton::A, true),
                          pointer(T::PointerDown, 2, 5, 5)},
              kDt);
    EXPECT_TRUE(in.buttonHeld("Brake"));
    // No release events are sent, so every up edge below comes from the loss of focus alone.
    // Without it, a key let go while another window had the focus would stay held.
    in.update(std::vector{simple(T::FocusLost)}, kDt);
    EXPECT_FALSE(in.focused());
    EXPECT_FALSE(in.keyHeld(Key::Space));
    EXPECT_TRUE(in.keyUp(Key::Space));
    EXPECT_TRUE(in.gamepadUp(GamepadButton::A));
    EXPECT_TRUE(in.pointer(2)->up);
    EXPECT_TRUE(in.buttonUp("Brake"));
    EXPECT_FALSE(in.buttonHeld("Brake"));
}

TEST(Tilt, KeysTiltSmoothlyInGAndReturnToLevel) {
    InputState in(testBindings());
    in.setSensitivity(1);
    in.update({}, kDt);
    // Values are in g, and a level device reads one g along negative z.
    EXPECT_EQ(in.acceleration(), glm::vec3(0, 0, -1));
    in.update(std::vector{key(Key::L, true)}, kDt);
    const float first = in.acceleration().x;
    EXPECT_GT(first, 0.0f);
    // The bound is half of the full tilt, about 0.35 out of 0.71, so a single frame may cover less
    // than half the way.
    EXPECT_LT(first, 0.5f * std::sin(glm::radians(45.0f))) << "smoothed, not a jump";
    float previous = first;
    for (int i = 0; i < 120; ++i) {
        in.update({}, kDt);
        EXPECT_GE(in.acceleration().x, previous);
        previous = in.acceleration().x;
    }
    EXPECT_NEAR(in.acceleration().x, std::sin(glm::radians(45.0f)), 1e-3f);
    // Tilting turns the gravity vector without stretching it: as x grows to about 0.71, z shrinks
    // to about -0.71.
    EXPECT_NEAR(std::hypot(in.acceleration().x, in.acceleration().z), 1.0f, 1e-5f);
    EXPECT_NEAR(in.acceleration().y, 0.0f, 1e-6f);

    in.update(std::vector{key(Key::L, false), key(Key::I, true), key(Key::J, true)}, kDt);
    for (int i = 0; i < 120; ++i)
        in.update({}, kDt);
    EXPECT_NEAR(in.acceleration().x, -std::sin(glm::radians(45.0f)), 1e-3f);
    EXPECT_NEAR(in.acceleration().y, std::sin(glm::radians(45.0f)), 1e-3f);
    // With both directions at full tilt, x and y squared are 0.5 each and already add up to 1,
    // which leaves about nothing for z.
    EXPECT_NEAR(glm::length(in.acceleration()), 1.0f, 1e-5f);

    in.update(std::vector{key(Key::I, false), key(Key::J, false)}, kDt);
    for (int i = 0; i < 120; ++i)
        in.update({}, kDt);
    EXPECT_NEAR(in.acceleration().x, 0.0f, 1e-3f);
    EXPECT_NEAR(in.acceleration().z, -1.0f, 1e-3f);
}

TEST(Tilt, RightStickTiltsAndARealSensorTakesOver) {
    InputState in(testBindings());
    in.setSensitivity(1);
    // Stick pushed away from the player (negative y) and half right past the dead zone.
    in.update(std::vector{stick(GamepadAxis::RightX, 0.6f), stick(GamepadAxis::RightY, -1.0f)},
              kDt);
    for (int i = 0; i < 120; ++i)
        in.update({}, kDt);
    // A stick at 0.6 must count as half, so the travel past the dead zone is stretched to the full
    // range; if that is linear, the dead zone is 0.2 and the sum is 0.4 / 0.8. Half of 45 degrees
    // gives about 0.38.
    EXPECT_NEAR(in.acceleration().x, std::sin(glm::radians(0.5f * 45.0f)), 1e-3f);
    EXPECT_NEAR(in.acceleration().y, std::sin(glm::radians(45.0f)), 1e-3f);
    EXPECT_FALSE(in.hasAccelerometer());

    InputEvent sensor;
    sensor.type = InputEvent::Type::Accelerometer;
    sensor.ax = 0.1f;
    sensor.ay = -0.7f;
    sensor.az = -0.7f;
    in.update(std::vector{sensor}, kDt);
    EXPECT_TRUE(in.hasAccelerometer());
    // The reading passes through unchanged and at once, with no smoothing, although the stick is
    // still pushed over from before.
    EXPECT_EQ(in.acceleration(), glm::vec3(0.1f, -0.7f, -0.7f));
    in.update(std::vector{key(Key::L, true)}, kDt);
    EXPECT_EQ(in.acceleration(), glm::vec3(0.1f, -0.7f, -0.7f)) << "keys no longer emulate";
}

TEST(Vibration, GoesToTheHandlerOrIsALoggedNoOp) {
    InputState in(testBindings());
    // The log settings are shared by the whole process, so the capture and the quiet mode are both
    // undone before the test goes on.
    log::setQuiet(true);
    log::startCapture();
    in.vibrate();
    EXPECT_TRUE(log::capturedContains("vibrate: no rumble device"));
    log::stopCapture();
    log::setQuiet(false);

    // Start values that the call below cannot produce, so a handler that was never called would
    // show.
    float strength = -1;
    int ms = -1;
    in.setVibrationHandler([&](float s, int d) {
        strength = s;
        ms = d;
    });
    in.vibrate(2.0f, 250);
    // The strength is cut from 2 to 1 before the handler sees it; the duration goes through as
    // given.
    EXPECT_FLOAT_EQ(strength, 1.0f);
    EXPECT_EQ(ms, 250);
}

}  // namespace
}  // namespace sky::input
