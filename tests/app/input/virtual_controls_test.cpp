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

#include "app/engine/log.h"
#include "app/input/input.h"
#include "tests/app/input/test_bindings.h"

namespace sky::input {
namespace {

constexpr float kDt = 1.0f / 60;

InputEvent key(Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    return e;
}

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
        InputState in(testBindings());
        in.setAxis(row.axis, row.onScreen);
        in.update(row.events, kDt);
        EXPECT_NEAR(in.axis(row.axis), row.expected, 1e-5f) << row.what;
    }
}

TEST(VirtualAxis, ValuesAreClampedAndNonNumbersReadZero) {
    InputState in(testBindings());
    in.setAxis("Vertical", 3.0f);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
    in.setAxis("Vertical", std::nanf(""));
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.0f);
}

TEST(VirtualAxis, WithdrawnAxisReadsZeroUntilSetOrRestored) {
    InputState in(testBindings());
    in.setAxis("Horizontal", 0.5f);
    in.update(std::vector{key(Key::D, true)}, kDt);
    in.withdrawAxis("Horizontal");
    EXPECT_FALSE(in.axisRegistered("Horizontal"));
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f) << "bound keys are withdrawn too";
    in.update({}, kDt);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f) << "stays withdrawn over frames";

    in.setAxis("Horizontal", -0.2f);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f) << "set again: registered, key counts again";

    in.withdrawAxis("Vertical");
    in.withdrawAxis("Mouse X");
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
    in.update(std::vector{key(Key::Space, true)}, kDt);
    EXPECT_FALSE(in.buttonDown("Fire1")) << "already held from the screen";
    in.setButton("Fire1", false);
    EXPECT_TRUE(in.buttonHeld("Fire1")) << "the key still holds it";
    EXPECT_FALSE(in.buttonUp("Fire1"));
    in.update(std::vector{key(Key::Space, false)}, kDt);
    EXPECT_TRUE(in.buttonUp("Fire1"));
    EXPECT_FALSE(in.buttonHeld("Fire1"));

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
    in.update(std::vector{stick(GamepadAxis::RightTrigger, 0.9f)}, kDt);
    EXPECT_TRUE(in.buttonDown("ThrottleUp"));
    in.withdrawButton("ThrottleUp");
    EXPECT_FALSE(in.buttonHeld("ThrottleUp"));
    EXPECT_FALSE(in.buttonDown("ThrottleUp"));
    in.update({}, kDt);
    EXPECT_FALSE(in.buttonHeld("ThrottleUp"));
    EXPECT_FALSE(in.buttonUp("ThrottleUp"));
    in.registerButton("ThrottleUp");
    EXPECT_TRUE(in.buttonHeld("ThrottleUp")) << "registered again, the trigger counts";
}


}  // namespace
}  // namespace sky::input
