// The printable names of keys and gamepad inputs (the pause dialog's controls list and the
// key texts of on-screen controls), and the key a name stands for (stored key choices).
#include "app/input/input.h"

namespace sky::input {
namespace {

using GB = GamepadButton;
using GA = GamepadAxis;

}  // namespace

// Tries the three contiguous ranges first, then the switch. keyFromName() inverts this function by
// comparing its results, so two keys must not share a text, and changing a text makes names stored
// earlier stop resolving.
std::string keyName(Key key) {
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) {
        // The enum value itself becomes the character, so this relies on the letter keys having
        // the codes of their capital letters.
        return std::string(1, static_cast<char>(k));
    }
    if (k >= static_cast<int>(Key::Num0) && k <= static_cast<int>(Key::Num9)) {
        // Only the distance from Num0 counts here: Num7 is 7 places on, giving '0' + 7 = '7'.
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(Key::Num0)));
    }
    if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) {
        // F5 lies 4 after F1, and the + 1 makes it "F5".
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
        // The shared text for a key without a name; keyFromName() refuses it because it identifies
        // no single key.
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
        // Count is a bound, not a button; it leaves the switch and gets "?" like a value outside
        // the enum.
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

std::optional<Key> keyFromName(std::string_view name) {
    // Without the "?" test the loop below could return the first key that has no name.
    if (name.empty() || name == "?")
        return std::nullopt;
    // Starts at 1, so the key value 0 is never returned. The match is exact and case-sensitive:
    // "W" is found, "w" is not.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        if (keyName(static_cast<Key>(k)) == name)
            return static_cast<Key>(k);
    }
    return std::nullopt;
}

std::string keyList(const std::vector<Key>& keys) {
    std::string text;
    // The separator depends on what is already there: W gives "W", then Up adds ", Up". A key
    // listed twice is printed twice.
    for (Key k : keys)
        text += (text.empty() ? "" : ", ") + keyName(k);
    return text;
}

std::string describeBinding(const ButtonBinding& binding) {
    const std::string keys = keyList(binding.keys);
    std::string pad;
    for (GamepadButton b : binding.gamepadButtons)
        pad += (pad.empty() ? "" : ", ") + gamepadButtonName(b);
    // The trigger joins the same list after the buttons: A with the right trigger gives "A, RT".
    if (binding.trigger)
        pad += (pad.empty() ? "" : ", ") + gamepadAxisName(*binding.trigger);
    // With nothing bound at all, this returns an empty string.
    if (pad.empty())
        return keys;
    if (keys.empty())
        return "pad " + pad;
    return keys + " · pad " + pad;
}

}  // namespace sky::input
