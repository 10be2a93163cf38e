// A small binding table for the input tests: the axes and a few buttons shaped like the game's,
// so the input state is tested without the game's own table.
#pragma once

#include "app/input/input.h"

namespace sky::input {

inline BindingTable testBindings() {
    using GB = GamepadButton;
    using GA = GamepadAxis;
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
        {"Accelerate", "vehicle", {Key::W, Key::Up}, {}, GA::RightTrigger, "gas pedal (held)"},
    };
    return t;
}

}  // namespace sky::input
