// Virtual axes and buttons: how on-screen values and device bindings combine, withdrawal, and
// the binding table itself.
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "app/engine/log.h"
#include "app/input/input.h"
#include "tests/app/input/test_bindings.h"

namespace sky::input {
namespace {

// A held key moves an axis by kDt / 0.5 s, about 0.033 of full travel, in one such frame, so a
// value read after a single update still shows the start of the ramp.
constexpr float kDt = 1.0f / 60;

/// Applies the events, then a second of frames: long enough for keys and sticks to settle.
void settle(InputState& in, const std::vector<InputEvent>& events = {}) {
    // The events go in with the first frame only; a key or stick keeps its state through the empty
    // updates until another event changes it. The 61 frames last just over a second, twice the 0.5
    // s an axis needs for full travel.
    in.update(events, kDt);
    for (int i = 0; i < 60; ++i)
        in.update({}, kDt);
}

InputEvent key(Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    return e;
}

// The value is the raw device reading: up on LeftY is negative, and the binding table's invert
// flag turns it positive.
InputEvent stick(GamepadAxis a, float v) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxisMotion;
    e.axis = a;
    e.value = v;
    return e;
}

TEST(VirtualAxis, LargerMagnitudeWinsBetweenScreenAndDevices) {
    struct Row {
        const char* what;
        float onScreen;
        std::vector<InputEvent> events;
        const char* axis;
        float expected;
    };
    // A key counts as 1 or -1 and a stick is rescaled past its dead zone; a dead zone of 0.2 fits
    // the rows, as (0.6 - 0.2) / (1 - 0.2) = 0.5 while 0.15 gives 0. In the "screen beats small
    // stick" row LeftY at -0.6 becomes +0.5, so the screen's -0.8 has the larger magnitude and
    // wins with its sign. Opposite keys sum to 0, which leaves 0.4 from the screen.
    const std::vector<Row> rows = {
        {"screen alone", 0.3f, {}, "Horizontal", 0.3f},
        {"key beats a small screen value", 0.3f, {key(Key::D, true)}, "Horizontal", 1.0f},
        {"arrow works like the letter", 0, {key(Key::Left, true)}, "Horizontal", -1.0f},
        {"opposite keys cancel", 0.4f, {key(Key::A, true), key(Key::D, true)}, "Horizontal", 0.4f},
        {"tie keeps the screen value", -1.0f, {key(Key::D, true)}, "Horizontal", -1.0f},
        {"stick inside dead zone", 0, {stick(GamepadAxis::LeftX, 0.15f)}, "Horizontal", 0.0f},
        {"stick rescaled past dead zone", 0, {stick(GamepadAxis::LeftX, 0.6f)}, "Horizontal", 0.5f},
        {"stick up is positive vertical", 0, {stick(GamepadAxis::LeftY, -1.0f)}, "Vertical", 1.0f},
        {"screen beats small stick", -0.8f, {stick(GamepadAxis::LeftY, -0.6f)}, "Vertical", -0.8f},
        {"tilt axes have no keys", 0.25f, {key(Key::D, true)}, "Mouse X", 0.25f},
    };
    for (const Row& row : rows) {
        // Each row needs its own state, or a key held by one row would still count in the next.
        InputState in(testBindings());
        in.setSensitivity(1);
        // Set once before the frames: an on-screen value persists over updates until it is set
        // again.
        in.setAxis(row.axis, row.onScreen);
        settle(in, row.events);
        EXPECT_NEAR(in.axis(row.axis), row.expected, 1e-5f) << row.what;
    }
}

TEST(VirtualAxis, ValuesAreClampedAndNonNumbersReadZero) {
    InputState in(testBindings());
    // No update runs between setting and reading, so clamping and the NaN check must take effect
    // at once, not at the next frame.
    in.setAxis("Vertical", 3.0f);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
    in.setAxis("Vertical", std::nanf(""));
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.0f);
}

TEST(VirtualAxis, WithdrawnAxisReadsZeroUntilSetOrRestored) {
    InputState in(testBindings());
    in.setSensitivity(1);
    in.setAxis("Horizontal", 0.5f);
    settle(in, {key(Key::D, true)});
    in.withdrawAxis("Horizontal");
    EXPECT_FALSE(in.axisRegistered("Horizontal"));
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f) << "bound keys are withdrawn too";
    in.update({}, kDt);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f) << "stays withdrawn over frames";

    // Setting a withdrawn axis registers it again. D is still held, but its ramp restarts from 0,
    // so -0.2 has the larger magnitude at first; after settle() the key reaches 1 and wins.
    in.setAxis("Horizontal", -0.2f);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), -0.2f) << "set again: the key ramps up from centre";
    settle(in);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f) << "and then counts fully again";

    in.withdrawAxis("Vertical");
    in.withdrawAxis("Mouse X");
    // Restoring brings back the table's axes without any value being set, so Mouse X reads its
    // rest value.
    in.restoreBindings();
    EXPECT_TRUE(in.axisRegistered("Vertical"));
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.0f);
}

TEST(VirtualAxis, UnknownNameReadsZeroAndIsLoggedOnce) {
    InputState in(testBindings());
    log::setQuiet(true);
    log::startCapture();
    EXPECT_FLOAT_EQ(in.axis("Horizonal"), 0.0f);
    EXPECT_FLOAT_EQ(in.axis("Horizonal"), 0.0f);
    int lines = 0;
    // Both reads above used the same misspelt name; a warning repeated on every frame would flood
    // the log, so exactly one line may mention it.
    for (const std::string& line : log::captured()) {
        if (line.find("Horizonal") != std::string::npos)
            ++lines;
    }
    log::stopCapture();
    log::setQuiet(false);
    EXPECT_EQ(lines, 1);
    in.setAxis("Throttle", 0.5f);  // a control may bring its own axis
    EXPECT_FLOAT_EQ(in.axis("Throttle"), 0.5f);
}

TEST(VirtualButton, ScreenAndKeysShareOneHeldStateAndItsEdges) {
    InputState in(testBindings());
    in.setButton("Fire1", true);
    EXPECT_TRUE(in.buttonDown("Fire1"));
    // Edges belong to the combined state of screen and devices. A second source joining a held
    // button is no new press, and the release comes only when the last source lets go.
    in.update(std::vector{key(Key::Space, true)}, kDt);
    EXPECT_FALSE(in.buttonDown("Fire1")) << "already held from the screen";
    in.setButton("Fire1", false);
    EXPECT_TRUE(in.buttonHeld("Fire1")) << "the key still holds it";
    EXPECT_FALSE(in.buttonUp("Fire1"));
    in.update(std::vector{key(Key::Space, false)}, kDt);
    EXPECT_TRUE(in.buttonUp("Fire1"));
    EXPECT_FALSE(in.buttonHeld("Fire1"));

    // Both events arrive in one update, so the press and release edges are true together for that
    // frame and are cleared by the next update.
    in.update(std::vector{key(Key::E, true), key(Key::E, false)}, kDt);
    EXPECT_TRUE(in.buttonDown("StartEngine")) << "a tap inside one frame is not lost";
    EXPECT_TRUE(in.buttonUp("StartEngine"));
    in.update({}, kDt);
    EXPECT_FALSE(in.buttonDown("StartEngine"));
}

TEST(VirtualButton, TriggerPastThresholdHoldsAndWithdrawalSilences) {
    InputState in(testBindings());
    in.update(std::vector{stick(GamepadAxis::RightTrigger, 0.4f)}, kDt);
    EXPECT_FALSE(in.buttonHeld("ThrottleUp"));
    // The trigger acts as a button here: the hold threshold lies somewhere between 0.4 and 0.9.
    in.update(std::vector{stick(GamepadAxis::RightTrigger, 0.9f)}, kDt);
    EXPECT_TRUE(in.buttonDown("ThrottleUp"));
    // Withdrawal drops the hold and the press edge at once, and the next frame reports no release,
    // unlike suspension, which gives one.
    in.withdrawButton("ThrottleUp");
    EXPECT_FALSE(in.buttonHeld("ThrottleUp"));
    EXPECT_FALSE(in.buttonDown("ThrottleUp"));
    in.update({}, kDt);
    EXPECT_FALSE(in.buttonHeld("ThrottleUp"));
    EXPECT_FALSE(in.buttonUp("ThrottleUp"));
    // The trigger's 0.9 was still followed during the withdrawal, so the button is held again
    // without a new event or update.
    in.registerButton("ThrottleUp");
    EXPECT_TRUE(in.buttonHeld("ThrottleUp")) << "registered again, the trigger counts";
}

// A screen over the play suspends actions: nothing that sets or drives them gets through, not
// an on-screen value written again, not a key; the keys are still followed underneath.
TEST(Suspension, HoldsAxesAndButtonsAtRestUntilItEnds) {
    InputState in(testBindings());
    in.setSensitivity(1);
    settle(in, {key(Key::D, true), key(Key::Space, true)});
    ASSERT_TRUE(in.buttonHeld("Brake"));
    EXPECT_TRUE(in.suspend("Horizontal", true));
    EXPECT_TRUE(in.suspend("Brake", true));
    EXPECT_TRUE(in.suspended("Brake"));
    EXPECT_FALSE(in.buttonHeld("Brake")) << "let go at once";
    EXPECT_TRUE(in.buttonUp("Brake")) << "with its release, so nothing stays held";
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.f);
    // On a withdrawn axis this call would end the withdrawal; on a suspended one the value is only
    // stored, and it reappears as 0.7 once the suspension is lifted.
    in.setAxis("Horizontal", 0.7f);
    in.setButton("Brake", true);
    settle(in);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.f) << "an on-screen value does not end the hold";
    EXPECT_FALSE(in.buttonHeld("Brake"));
    EXPECT_FALSE(in.buttonDown("Brake"));
    EXPECT_TRUE(in.keyHeld(Key::D)) << "the device itself is still followed";

    // Clears the on-screen press while still suspended, so that only the Space key can cause the
    // new press checked below.
    in.setButton("Brake", false);
    in.suspend("Horizontal", false);
    in.suspend("Brake", false);
    EXPECT_FALSE(in.buttonHeld("Brake")) << "comes back at the next update";
    // This single frame ramps the D key to only about 0.033, so the stored 0.7 still wins; a
    // further second brings the key to 1.
    in.update({}, kDt);
    EXPECT_TRUE(in.buttonDown("Brake")) << "the key still down presses it again";
    EXPECT_NEAR(in.axis("Horizontal"), 0.7f, 1e-5f) << "the on-screen value counts again";
    settle(in);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.f) << "the key ramps up from the centre and counts";

    EXPECT_FALSE(in.suspend("NoSuchAction", true));
    EXPECT_FALSE(in.suspended("NoSuchAction"));
}

}  // namespace
}  // namespace sky::input

namespace sky::input {
namespace {

// Keys and sticks move an axis at a limited rate (full travel in 0.5 s out, 0.25 s back), and
// full travel is the sensitivity; the table gives the axis after each phase of holding.
TEST(AxisResponse, KeysAndSticksRampOutAndReturnToCentre) {
    struct Phase {
        std::vector<InputEvent> events;  // applied at the start of the phase
        float seconds;
        float expected;
    };
    struct Row {
        const char* what;
        float sensitivity;
        std::vector<Phase> phases;
    };
    // Rates scale with sensitivity. At 0.6, a key goes out at 0.6 / 0.5 = 1.2 per second, giving
    // 0.3 after 0.25 s, and returns at 0.6 / 0.25 = 2.4 per second, so 0.1 s after release it is
    // at 0.6 - 0.24 = 0.36. A reversal from -1 spends 0.25 s returning to 0, then 0.25 s going out
    // to 0.5. The stick at 0.6 is rescaled to 0.5, then halved by the sensitivity to 0.25.
    const std::vector<Row> rows = {
        {"a tap of 0.1 s is a fifth of the way", 1, {{{key(Key::D, true)}, 0.1f, 0.2f}}},
        {"held, it reaches full travel in 0.5 s", 1, {{{key(Key::D, true)}, 0.5f, 1.0f}}},
        {"full travel is the sensitivity",
         0.6f,
         {{{key(Key::D, true)}, 0.25f, 0.3f}, {{}, 0.25f, 0.6f}, {{key(Key::D, false)}, 0.1f, 0.36f}}},
        {"released, it returns in a quarter second",
         1,
         {{{key(Key::D, true)}, 1.0f, 1.0f}, {{key(Key::D, false)}, 0.1f, 0.6f}, {{}, 0.15f, 0}}},
        {"reversing goes back through the centre first",
         1,
         {{{key(Key::A, true)}, 1.0f, -1.0f},
          {{key(Key::A, false), key(Key::D, true)}, 0.25f, 0},
          {{}, 0.25f, 0.5f}}},
        {"a stick flicked full is ramped too",
         1,
         {{{stick(GamepadAxis::LeftY, -1.0f)}, 0.25f, 0.5f}, {{}, 0.5f, 1.0f}}},
        {"a stick held part way settles there, scaled",
         0.5f,
         {{{stick(GamepadAxis::LeftX, 0.6f)}, 1.0f, 0.25f}}},
    };
    for (const Row& row : rows) {
        InputState in(testBindings());
        in.setSensitivity(row.sensitivity);
        // Kept outside the phase loop, because a later phase without events must go on reading the
        // axis its row chose earlier.
        const char* axis = "Horizontal";
        int phase = 0;
        for (const Phase& p : row.phases) {
            for (const InputEvent& e : p.events) {
                if (e.type == InputEvent::Type::GamepadAxisMotion && e.axis == GamepadAxis::LeftY)
                    axis = "Vertical";
            }
            // Frames of 1/100 s, so the phase lengths are whole frames.
            const int frames = static_cast<int>(std::lround(p.seconds * 100));
            // The events use up the first frame, hence the loop from 1. A phase of 0.1 s is
            // exactly 10 updates, and 10 * 0.01 s * 2 per second gives the expected 0.2.
            in.update(p.events, 0.01f);
            for (int i = 1; i < frames; ++i)
                in.update({}, 0.01f);
            EXPECT_NEAR(in.axis(axis), p.expected, 1e-4f) << row.what << ", phase " << phase;
            ++phase;
        }
    }
}

TEST(AxisResponse, SensitivityStaysInRangeAndLeavesScreenValuesAlone) {
    InputState in(testBindings());
    EXPECT_FLOAT_EQ(in.sensitivity(), kDefaultSensitivity);
    // The order matters: NaN is ignored and keeps the previous setting, so its row expects the 0.8
    // set just before it. Values outside the range are moved to the nearest limit.
    for (auto [given, kept] : {std::pair{5.0f, 1.0f}, {0.0f, kMinSensitivity}, {0.8f, 0.8f},
                               {std::nanf(""), 0.8f}}) {
        in.setSensitivity(given);
        EXPECT_FLOAT_EQ(in.sensitivity(), kept) << given;
    }
    in.setSensitivity(0.3f);
    in.setAxis("Vertical", 0.9f);
    in.update({}, kDt);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.9f) << "an on-screen control is neither ramped nor scaled";
}

// A tap of a tilt key tilts the emulated phone a little and it springs back to level; held,
// it tilts steadily to the sensitivity's share of 45 degrees.
TEST(AxisResponse, TiltKeysSpringBack) {
    InputState in(testBindings());
    in.setSensitivity(0.6f);
    in.update(std::vector{key(Key::K, true)}, 0.01f);
    for (int i = 1; i < 25; ++i)
        in.update({}, 0.01f);
    const float tapped = in.acceleration().y;
    // Full tilt is 0.6 * 45 = 27 degrees and is approached at 45 degrees per second, taking 0.6 s.
    // After 0.25 s the tilt is 11.25 degrees, so y is about -0.195.
    EXPECT_NEAR(tapped, -std::sin(glm::radians(0.25f / 0.6f * 27.0f)), 1e-3f) << "0.25 s of steady tilt";
    in.update(std::vector{key(Key::K, false)}, 0.01f);
    for (int i = 1; i < 50; ++i)
        in.update({}, 0.01f);
    EXPECT_LT(std::abs(in.acceleration().y), 0.02f * std::abs(tapped)) << "back to level in 0.5 s";
    in.update(std::vector{key(Key::J, true)}, 0.01f);
    for (int i = 1; i < 100; ++i)
        in.update({}, 0.01f);
    // One second is longer than the 0.6 s to full tilt, so x has stopped at -sin(27 degrees),
    // about -0.454.
    EXPECT_NEAR(in.acceleration().x, -std::sin(glm::radians(27.0f)), 1e-4f);
}

}  // namespace
}  // namespace sky::input
