// The browser's events as the web back end receives them from its page script, and their
// translation into the platform's InputEvent. Pure functions, so they build and are tested on
// the desktop as well.
#pragma once

#include <array>
#include <optional>

#include "app/platform/events.h"

namespace sky::platform::web {

/// One event from the page script: kind, id, x, y, value, a, b, c (meaning by kind).
using RawEvent = std::array<float, 8>;

/// Kinds the page script sends (web_library.js uses the same numbers).
enum class RawKind : int {
    KeyDown = 0,        ///< id: key code (DOM numbering), x: location (2 = right), value: repeat
    KeyUp = 1,
    PointerDown = 2,    ///< id: 0 mouse, 1..10 touches; x, y in CSS pixels of the canvas
    PointerMove = 3,
    PointerUp = 4,
    Wheel = 5,          ///< value: notches, positive away from the user
    PadButtonDown = 6,  ///< id: button of the standard gamepad layout
    PadButtonUp = 7,
    PadAxis = 8,        ///< value: position, a: axis (0..3 sticks, 4/5 triggers)
    Motion = 9,         ///< value: screen angle in degrees; a, b, c: acceleration with gravity
    FocusLost = 10,
    FocusGained = 11,
};

/// Key for a DOM key code (65..90 letters, 48..57 digits, 112..123 F1..F12, and the named
/// keys the game binds); Key::Unknown for any other.
Key keyFromDomCode(int code, int location);

/// The standard gamepad layout's button n; nullopt for buttons the game has no name for.
std::optional<GamepadButton> gamepadButtonFromStandard(int button);
std::optional<GamepadAxis> gamepadAxisFromStandard(int axis);

/// Acceleration in g in the frame of a phone held in landscape (as InputState expects it:
/// x grows when the right edge dips, y when the far edge dips, z is -1 lying face up) from
/// the browser's accelerationIncludingGravity (m/s^2 in the device's natural frame) and the
/// screen's orientation angle (0, 90, 180, 270).
void landscapeAcceleration(float x, float y, float z, float screenAngleDegrees, float out[3]);

/// The InputEvent for a raw event; nullopt for events the game does not use.
std::optional<InputEvent> translate(const RawEvent& raw);

/// Drawable size for a canvas of css CSS pixels at a device pixel ratio, the ratio capped.
int drawablePixels(double css, double pixelRatio, double maxPixelRatio);

}  // namespace sky::platform::web
