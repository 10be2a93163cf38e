// The desktop bindings of every on-screen control, and the printable names of keys and gamepad
// inputs. docs/controls.md lists the same table; a test keeps the two in step.
#include "app/input/input.h"

namespace sky::input {
namespace {

using GB = GamepadButton;
using GA = GamepadAxis;

}  // namespace

BindingTable defaultBindings() {
    BindingTable t;
    t.axes = {
        {"Horizontal",
         {Key::A, Key::Left},
         {Key::D, Key::Right},
         GA::LeftX,
         false,
         "joystick x: bank (joystick mode), yaw (tilt mode), steering"},
        {"Vertical",
         {Key::S, Key::Down},
         {Key::W, Key::Up},
         GA::LeftY,
         true,
         "joystick y: pitch (joystick mode), throttle rate (tilt mode)"},
        // Written by the tilt control from acceleration(); emulate tilt with J/L, I/K.
        {"Mouse X", {}, {}, std::nullopt, false, "device tilt: bank (tilt mode)"},
        {"Mouse Y", {}, {}, std::nullopt, false, "device tilt: pitch (tilt mode)"},
    };
    t.buttons = {
        {"Back",
         "common",
         {Key::Escape},
         {GB::B, GB::Back},
         std::nullopt,
         "back; opens the pause dialog in a level"},
        {"Confirm", "common", {Key::Enter}, {GB::A}, std::nullopt, "OK / confirm in dialogs"},
        {"Pause", "gameplay", {Key::P}, {GB::Start}, std::nullopt, "pause button"},
        {"Brake",
         "gameplay",
         {Key::Space},
         {GB::X},
         std::nullopt,
         "brake button (held): aeroplane air brakes, vehicle brake"},
        {"Fire1",
         "gameplay",
         {Key::Space, Key::LeftCtrl},
         {GB::X},
         std::nullopt,
         "joystick-mode brake (held); same keys as Brake"},
        {"StartEngine", "flight", {Key::E}, {GB::Y}, std::nullopt, "start engine"},
        {"ThrottleUp",
         "flight",
         {Key::R},
         {GB::RightShoulder},
         GA::RightTrigger,
         "throttle bar up (held)"},
        {"ThrottleDown",
         "flight",
         {Key::F},
         {GB::LeftShoulder},
         GA::LeftTrigger,
         "throttle bar down (held)"},
        {"LandingGear",
         "flight",
         {Key::G},
         {GB::DPadUp},
         std::nullopt,
         "raise / lower the landing gear"},
        {"ChangeControls",
         "flight",
         {Key::C},
         {GB::DPadDown},
         std::nullopt,
         "switch joystick / tilt-and-buttons mode"},
        {"Calibrate",
         "flight",
         {Key::V},
         {GB::LeftStick},
         std::nullopt,
         "take the current tilt as neutral"},
        {"DoubleSpeed",
         "flight",
         {Key::T, Key::Num2},
         {GB::DPadRight},
         std::nullopt,
         "game speed X1 / X2"},
        {"Accelerate", "vehicle", {Key::W, Key::Up}, {}, GA::RightTrigger, "gas pedal (held)"},
        {"Reverse", "vehicle", {Key::S, Key::Down}, {}, GA::LeftTrigger, "reverse pedal (held)"},
        {"SteerLeft",
         "vehicle",
         {Key::A, Key::Left},
         {GB::DPadLeft},
         std::nullopt,
         "steer left (held)"},
        {"SteerRight",
         "vehicle",
         {Key::D, Key::Right},
         {GB::DPadRight},
         std::nullopt,
         "steer right (held)"},
        {"Respawn", "vehicle", {Key::Backspace}, {GB::RightStick}, std::nullopt, "respawn button"},
        {"MenuUp", "menu", {Key::Up, Key::W}, {GB::DPadUp}, std::nullopt, "move focus up"},
        {"MenuDown", "menu", {Key::Down, Key::S}, {GB::DPadDown}, std::nullopt, "move focus down"},
        {"MenuLeft",
         "menu",
         {Key::Left, Key::A},
         {GB::DPadLeft},
         std::nullopt,
         "move focus left / previous card"},
        {"MenuRight",
         "menu",
         {Key::Right, Key::D},
         {GB::DPadRight},
         std::nullopt,
         "move focus right / next card"},
        {"MenuPrevious",
         "menu",
         {Key::PageUp},
         {GB::LeftShoulder},
         std::nullopt,
         "previous page (aeroplane, level list)"},
        {"MenuNext",
         "menu",
         {Key::PageDown, Key::Tab},
         {GB::RightShoulder},
         std::nullopt,
         "next page (aeroplane, level list)"},
    };
    return t;
}

std::string keyName(Key key) {
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) {
        return std::string(1, static_cast<char>(k));
    }
    if (k >= static_cast<int>(Key::Num0) && k <= static_cast<int>(Key::Num9)) {
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(Key::Num0)));
    }
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) {
        return "F" + std::to_string(k - static_cast<int>(Key::F1) + 1);
    }
    switch (key) {
        case Key::Escape:
            return "Escape";
        case Key::Enter:
            return "Enter";
        case Key::Space:
            return "Space";
        case Key::Tab:
            return "Tab";
        case Key::Backspace:
            return "Backspace";
        case Key::Left:
            return "Left";
        case Key::Right:
            return "Right";
        case Key::Up:
            return "Up";
        case Key::Down:
            return "Down";
        case Key::LeftShift:
            return "Left Shift";
        case Key::RightShift:
            return "Right Shift";
        case Key::LeftCtrl:
            return "Left Ctrl";
        case Key::RightCtrl:
            return "Right Ctrl";
        case Key::PageUp:
            return "Page Up";
        case Key::PageDown:
            return "Page Down";
        case Key::Home:
            return "Home";
        case Key::End:
            return "End";
        default:
            return "?";
    }
}

std::string gamepadButtonName(GamepadButton button) {
    switch (button) {
        case GB::A:
            return "A";
        case GB::B:
            return "B";
        case GB::X:
            return "X";
        case GB::Y:
            return "Y";
        case GB::Back:
            return "Back";
        case GB::Start:
            return "Start";
        case GB::LeftShoulder:
            return "LB";
        case GB::RightShoulder:
            return "RB";
        case GB::DPadUp:
            return "D-pad up";
        case GB::DPadDown:
            return "D-pad down";
        case GB::DPadLeft:
            return "D-pad left";
        case GB::DPadRight:
            return "D-pad right";
        case GB::LeftStick:
            return "left stick click";
        case GB::RightStick:
            return "right stick click";
        case GB::Count:
            break;
    }
    return "?";
}

std::string gamepadAxisName(GamepadAxis axis) {
    switch (axis) {
        case GA::LeftX:
            return "left stick x";
        case GA::LeftY:
            return "left stick y";
        case GA::RightX:
            return "right stick x";
        case GA::RightY:
            return "right stick y";
        case GA::LeftTrigger:
            return "LT";
        case GA::RightTrigger:
            return "RT";
        case GA::Count:
            break;
    }
    return "?";
}

std::string describeBinding(const ButtonBinding& binding) {
    std::string keys;
    for (Key k : binding.keys)
        keys += (keys.empty() ? "" : ", ") + keyName(k);
    std::string pad;
    for (GamepadButton b : binding.gamepadButtons)
        pad += (pad.empty() ? "" : ", ") + gamepadButtonName(b);
    if (binding.trigger)
        pad += (pad.empty() ? "" : ", ") + gamepadAxisName(*binding.trigger);
    if (pad.empty())
        return keys;
    if (keys.empty())
        return "pad " + pad;
    return keys + " · pad " + pad;
}

}  // namespace sky::input
