/*
 * Translates the page script's raw events, each an array of eight floats, into InputEvents. The
 * translate function reads the kind from the first slot and picks the other slots by kind, handing
 * key codes, gamepad numbers and motion to the helper functions. Whatever the helpers do not
 * recognise gives an empty result, which the caller drops. No state is kept between calls, so
 * order does not matter here. A separate helper works out canvas sizes in pixels.
 */
#include "app/platform/web_events.h"

#include <algorithm>
#include <cmath>

namespace sky::platform::web {
namespace {

constexpr float kStandardGravity = 9.80665f;

InputEvent make(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

}  // namespace

// Letters are cast directly, so Key's letters must keep their ASCII values. Digits and function
// keys are offsets, so Num0 to Num9 and F1 to F12 must stay consecutive: code 115 is F1 + 3, which
// is F4.
Key keyFromDomCode(int code, int location) {
    if (code >= 'A' && code <= 'Z') return static_cast<Key>(code);
    if (code >= '0' && code <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + code - '0');
    if (code >= 112 && code <= 123) return static_cast<Key>(static_cast<int>(Key::F1) + code - 112);
    // Any location other than 2 counts as left, so a Shift or Ctrl without a side still gives a
    // key.
    const bool right = location == 2;
    switch (code) {
        case 27: return Key::Escape;
        case 13: return Key::Enter;
        case 32: return Key::Space;
        case 9: return Key::Tab;
        case 8: return Key::Backspace;
        case 37: return Key::Left;
        case 38: return Key::Up;
        case 39: return Key::Right;
        case 40: return Key::Down;
        case 16: return right ? Key::RightShift : Key::LeftShift;
        case 17: return right ? Key::RightCtrl : Key::LeftCtrl;
        case 33: return Key::PageUp;
        case 34: return Key::PageDown;
        case 35: return Key::End;
        case 36: return Key::Home;
        default: return Key::Unknown;
    }
}

// The button number is the index into the table, and -1 marks a place without a game button: 9
// gives Start, 6 gives nothing.
std::optional<GamepadButton> gamepadButtonFromStandard(int button) {
    // The standard layout: face buttons, shoulders, triggers (6, 7: axes here), back, start,
    // stick presses, then the pad. 16 (the vendor button) has no use in the game.
    static constexpr std::array<int, 17> kTable = {
        int(GamepadButton::A), int(GamepadButton::B), int(GamepadButton::X),
        int(GamepadButton::Y), int(GamepadButton::LeftShoulder),
        int(GamepadButton::RightShoulder), -1, -1, int(GamepadButton::Back),
        int(GamepadButton::Start), int(GamepadButton::LeftStick),
        int(GamepadButton::RightStick), int(GamepadButton::DPadUp),
        int(GamepadButton::DPadDown), int(GamepadButton::DPadLeft),
        int(GamepadButton::DPadRight), -1};
    // The range tests must stay ahead of the table lookup, since the number comes straight from
    // the raw event.
    if (button < 0 || button >= static_cast<int>(kTable.size()) || kTable[button] < 0) return {};
    return static_cast<GamepadButton>(kTable[button]);
}

std::optional<GamepadAxis> gamepadAxisFromStandard(int axis) {
    switch (axis) {
        case 0: return GamepadAxis::LeftX;
        case 1: return GamepadAxis::LeftY;
        case 2: return GamepadAxis::RightX;
        case 3: return GamepadAxis::RightY;
        case 4: return GamepadAxis::LeftTrigger;
        case 5: return GamepadAxis::RightTrigger;
        default: return {};
    }
}

// Turns x and y about the z axis, then flips the signs and divides by standard gravity. At angle
// 90 with x = 9.80665 and y = 0, sx is about 0 and sy is 9.80665, so out is about (0, -1): the
// pull is towards the bottom of the screen. z is the same in both frames.
void landscapeAcceleration(float x, float y, float z, float screenAngleDegrees, float out[3]) {
    // Into the screen's frame: the device turned by the angle means the screen's axes are the
    // device's turned back by it.
    const double a = static_cast<double>(screenAngleDegrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double sx = x * c - y * s;
    const double sy = x * s + y * c;
    // The browser reports the push that holds the phone up (face up: z = +g); the game wants
    // the pull of gravity in g (face up: z = -1).
    out[0] = static_cast<float>(-sx / kStandardGravity);
    out[1] = static_cast<float>(-sy / kStandardGravity);
    out[2] = -z / kStandardGravity;
}

std::optional<InputEvent> translate(const RawEvent& raw) {
    // Small whole numbers are exact in a float, so the casts lose nothing. A kind outside the list
    // matches no case and reaches the empty return at the end.
    const auto kind = static_cast<RawKind>(static_cast<int>(raw[0]));
    const int id = static_cast<int>(raw[1]);
    switch (kind) {
        case RawKind::KeyDown:
        case RawKind::KeyUp: {
            InputEvent e = make(kind == RawKind::KeyDown ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
            e.key = keyFromDomCode(id, static_cast<int>(raw[2]));
            if (e.key == Key::Unknown) return {};
            e.repeat = raw[4] != 0;
            return e;
        }
        case RawKind::PointerDown:
        case RawKind::PointerMove:
        case RawKind::PointerUp: {
            // Pointer 0 is the mouse and 1 to 10 are touches. Positions stay in CSS pixels, the
            // unit of the window size and not of the drawable.
            if (id < 0 || id > 10) return {};
            InputEvent e = make(kind == RawKind::PointerDown ? InputEvent::Type::PointerDown
                                : kind == RawKind::PointerMove ? InputEvent::Type::PointerMove
                                                               : InputEvent::Type::PointerUp);
            e.pointerId = id;
            e.x = raw[2];
            e.y = raw[3];
            return e;
        }
        case RawKind::Wheel: {
            InputEvent e = make(InputEvent::Type::MouseWheel);
            e.value = raw[4];
            return e;
        }
        case RawKind::PadButtonDown:
        case RawKind::PadButtonUp: {
            auto button = gamepadButtonFromStandard(id);
            if (!button) return {};
            InputEvent e = make(kind == RawKind::PadButtonDown ? InputEvent::Type::GamepadButtonDown
                                                               : InputEvent::Type::GamepadButtonUp);
            e.button = *button;
            return e;
        }
        case RawKind::PadAxis: {
            // The axis number is in slot 5, not in the id slot that buttons use.
            auto axis = gamepadAxisFromStandard(static_cast<int>(raw[5]));
            if (!axis) return {};
            InputEvent e = make(InputEvent::Type::GamepadAxisMotion);
            e.axis = *axis;
            e.value = std::clamp(raw[4], -1.0f, 1.0f);
            return e;
        }
        case RawKind::Motion: {
            InputEvent e = make(InputEvent::Type::Accelerometer);
            float g[3];
            // Slot 4 holds the screen angle here, and the three acceleration values follow it.
            landscapeAcceleration(raw[5], raw[6], raw[7], raw[4], g);
            e.ax = g[0];
            e.ay = g[1];
            e.az = g[2];
            return e;
        }
        case RawKind::FocusLost: return make(InputEvent::Type::FocusLost);
        case RawKind::FocusGained: return make(InputEvent::Type::FocusGained);
    }
    return {};
}

int drawablePixels(double css, double pixelRatio, double maxPixelRatio) {
    // Written as a negation so that NaN falls back to 1 as well as zero and negative ratios. With
    // css 360, ratio 3 and a cap of 2 the result is 720; a canvas of size 0 still gives 1.
    if (!(pixelRatio > 0)) pixelRatio = 1;
    const double ratio = std::min(pixelRatio, maxPixelRatio);
    return std::max(1, static_cast<int>(std::lround(css * ratio)));
}

}  // namespace sky::platform::web
