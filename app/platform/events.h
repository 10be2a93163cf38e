// Platform-neutral input events: what the desktop and headless back ends produce each frame
// and what the input module turns into keys, touches and virtual axes.
#pragma once

#include <cstdint>

namespace sky {

/// Keys the game and its desktop bindings use. Letters and digits map to their own values.
enum class Key : std::uint16_t {
    Unknown = 0,
    Escape, Enter, Space, Tab, Backspace,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PageUp, PageDown, Home, End,
    A = 'A', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0 = 200, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count = 256
};

enum class GamepadButton : std::uint8_t {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
    LeftStick, RightStick, Count
};

enum class GamepadAxis : std::uint8_t {
    LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count
};

struct InputEvent {
    enum class Type : std::uint8_t {
        KeyDown, KeyUp,
        PointerDown, PointerMove, PointerUp,   // mouse (pointerId 0) and touches (1 and up)
        MouseWheel,
        GamepadButtonDown, GamepadButtonUp, GamepadAxisMotion,
        Accelerometer,                           // device tilt from a real sensor
        FocusLost, FocusGained,
        WindowResized,
        Quit
    };
    Type type = Type::Quit;
    Key key = Key::Unknown;
    bool repeat = false;
    int pointerId = 0;
    float x = 0, y = 0;           // pointer position in window pixels, top-left origin
    float value = 0;              // wheel delta, gamepad axis in [-1, 1]
    float ax = 0, ay = 0, az = 0; // accelerometer in g
    GamepadButton button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    int width = 0, height = 0;    // new drawable size for WindowResized
};

}  // namespace sky
