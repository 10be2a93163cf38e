// The browser back end's translation of page events: keys, the standard gamepad layout, the
// motion sensor turned into the landscape frame, pointers and the capped pixel ratio.
#include <gtest/gtest.h>

#include "app/platform/web_events.h"

namespace sky::platform::web {
namespace {

RawEvent raw(RawKind kind, float id = 0, float x = 0, float y = 0, float value = 0, float a = 0,
             float b = 0, float c = 0) {
    return {static_cast<float>(kind), id, x, y, value, a, b, c};
}

TEST(WebEvents, KeysByDomCode) {
    struct Case {
        int code, location;
        Key key;
    } cases[] = {
        {'A', 1, Key::A},     {'Z', 1, Key::Z},          {'0', 1, Key::Num0},
        {'9', 1, Key::Num9},  {112, 1, Key::F1},         {123, 1, Key::F12},
        {27, 1, Key::Escape}, {13, 1, Key::Enter},       {32, 1, Key::Space},
        {37, 1, Key::Left},   {38, 1, Key::Up},          {39, 1, Key::Right},
        {40, 1, Key::Down},   {16, 1, Key::LeftShift},   {16, 2, Key::RightShift},
        {17, 1, Key::LeftCtrl}, {17, 2, Key::RightCtrl}, {33, 1, Key::PageUp},
        {36, 1, Key::Home},   {0, 1, Key::Unknown},      {124, 1, Key::Unknown},
        {'a', 1, Key::Unknown},  // the page sends capitals only
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromDomCode(c.code, c.location), c.key) << c.code;
}

TEST(WebEvents, UnknownKeysAreDroppedAndRepeatsKept) {
    EXPECT_FALSE(translate(raw(RawKind::KeyDown, 0)));
    auto e = translate(raw(RawKind::KeyDown, 'W', 1, 0, 1));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, InputEvent::Type::KeyDown);
    EXPECT_EQ(e->key, Key::W);
    EXPECT_TRUE(e->repeat);
    EXPECT_EQ(translate(raw(RawKind::KeyUp, 'W'))->type, InputEvent::Type::KeyUp);
}

TEST(WebEvents, StandardGamepadLayout) {
    EXPECT_EQ(gamepadButtonFromStandard(0), GamepadButton::A);
    EXPECT_EQ(gamepadButtonFromStandard(3), GamepadButton::Y);
    EXPECT_EQ(gamepadButtonFromStandard(5), GamepadButton::RightShoulder);
    EXPECT_EQ(gamepadButtonFromStandard(9), GamepadButton::Start);
    EXPECT_EQ(gamepadButtonFromStandard(15), GamepadButton::DPadRight);
    // Triggers arrive as axes, the vendor button and unknown ones not at all.
    for (int b : {6, 7, 16, 17, -1}) EXPECT_FALSE(gamepadButtonFromStandard(b)) << b;
    auto trigger = translate(raw(RawKind::PadAxis, 0, 0, 0, 0.75f, 5));
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->axis, GamepadAxis::RightTrigger);
    EXPECT_FLOAT_EQ(trigger->value, 0.75f);
    EXPECT_FLOAT_EQ(translate(raw(RawKind::PadAxis, 0, 0, 0, 3.0f, 1))->value, 1.0f);
    EXPECT_FALSE(translate(raw(RawKind::PadAxis, 0, 0, 0, 0.5f, 6)));
}

TEST(WebEvents, MotionSensorInTheLandscapeFrame) {
    constexpr float g = 9.80665f;
    struct Case {
        float x, y, z, angle;  // browser: push against gravity, device frame
        float ax, ay, az;      // game: gravity in g, landscape frame
    } cases[] = {
        {0, 0, g, 0, 0, 0, -1},     // flat, face up
        {0, 0, g, 90, 0, 0, -1},    // flat in landscape
        {0, 0, -g, 0, 0, 0, 1},     // face down
        // Landscape (screen turned 90 degrees): the device's y axis points left on screen,
        // so a phone whose right edge dips reads a push along +y; the game reads x > 0.
        {0, g, 0, 90, 1, 0, 0},
        {0, -g, 0, 270, 1, 0, 0},   // the other landscape
        {-g, 0, 0, 0, 1, 0, 0},     // portrait, right edge down
        {0, -g, 0, 0, 0, 1, 0},     // portrait, far edge dips
    };
    for (const Case& c : cases) {
        float out[3];
        landscapeAcceleration(c.x, c.y, c.z, c.angle, out);
        EXPECT_NEAR(out[0], c.ax, 1e-4) << c.angle;
        EXPECT_NEAR(out[1], c.ay, 1e-4) << c.angle;
        EXPECT_NEAR(out[2], c.az, 1e-4) << c.angle;
    }
}

TEST(WebEvents, PointersKeepTheirIdsAndCssPixels) {
    auto down = translate(raw(RawKind::PointerDown, 3, 120.5f, 40));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEvent::Type::PointerDown);
    EXPECT_EQ(down->pointerId, 3);
    EXPECT_FLOAT_EQ(down->x, 120.5f);
    EXPECT_EQ(translate(raw(RawKind::PointerUp, 0))->type, InputEvent::Type::PointerUp);
    EXPECT_FALSE(translate(raw(RawKind::PointerMove, 11)));  // more fingers than tracked
    EXPECT_FALSE(translate(raw(RawKind::PointerMove, -1)));
    EXPECT_EQ(translate(raw(RawKind::FocusLost))->type, InputEvent::Type::FocusLost);
    EXPECT_FALSE(translate(raw(static_cast<RawKind>(42))));
}

TEST(WebEvents, PixelRatioIsCapped) {
    EXPECT_EQ(drawablePixels(915, 2.6, 2.0), 1830);
    EXPECT_EQ(drawablePixels(915, 1.5, 2.0), 1373);
    EXPECT_EQ(drawablePixels(412, 0, 2.0), 412);  // a browser that reports none: 1
    EXPECT_EQ(drawablePixels(0, 2, 2.0), 1);
}

}  // namespace
}  // namespace sky::platform::web
