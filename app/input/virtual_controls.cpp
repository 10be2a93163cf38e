// Named virtual axes and buttons: the values on-screen controls set, combined with the keys
// and gamepad inputs of the binding table.
#include <algorithm>
#include <cmath>

#include "app/engine/log.h"
#include "app/input/input_impl.h"

namespace sky::input {

// Entries hold positions in the binding table, so its vectors must keep their order afterwards.
// Changing keys at run time is fine, since only the key lists inside the entries are replaced. Any
// earlier axis and button state is dropped.
void InputState::Impl::indexBindings() {
    axes.clear();
    buttons.clear();
    for (size_t i = 0; i < bindings.axes.size(); ++i) {
        axes[bindings.axes[i].name].binding = static_cast<int>(i);
    }
    for (size_t i = 0; i < bindings.buttons.size(); ++i) {
        buttons[bindings.buttons[i].name].binding = static_cast<int>(i);
    }
}

void InputState::Impl::warnUnknown(std::string_view kind, std::string_view name) const {
    // insert() reports true only the first time, so a name read every frame is logged once. The
    // kind is part of the entry, so an axis and a button of the same name each get their own
    // warning.
    if (warnedUnknown.insert(std::string(kind) + ":" + std::string(name)).second) {
        log::warn("input: unknown virtual " + std::string(kind) + " \"" + std::string(name) +
                  "\" reads as unused");
    }
}

bool InputState::Impl::deviceHeld(const ButtonBinding& b) const {
    for (Key k : b.keys) {
        if (keyBit(keysHeld, k))
            return true;
    }
    for (GamepadButton g : b.gamepadButtons) {
        if (padBit(padHeld, g))
            return true;
    }
    if (b.trigger) {
        const auto a = static_cast<size_t>(*b.trigger);
        // Compared with the raw trigger value, without a dead zone; exactly at the threshold does
        // not count as held.
        if (a < padAxes.size() && padAxes[a] > kTriggerThreshold)
            return true;
    }
    return false;
}

float InputState::Impl::deviceValue(const AxisBinding& b) const {
    const auto anyHeld = [this](const std::vector<Key>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](Key k) { return keyBit(keysHeld, k); });
    };
    // Opposite keys held together cancel to 0, which lets the stick decide. With the positive key
    // alone and the stick at -0.4 the result is 1; with both keys down it is -0.4.
    const float keys = (anyHeld(b.positive) ? 1.0f : 0.0f) - (anyHeld(b.negative) ? 1.0f : 0.0f);
    float pad = 0;
    if (b.gamepadAxis) {
        const auto a = static_cast<size_t>(*b.gamepadAxis);
        if (a < padAxes.size())
            pad = deadZoned(padAxes[a]) * (b.invertGamepad ? -1.0f : 1.0f);
    }
    return largerMagnitude(keys, pad);
}

void InputState::Impl::advanceAxes(float dt) {
    for (auto& [name, a] : axes) {
        if (a.binding < 0)
            continue;
        // On-screen values are not touched here, only the part that comes from devices.
        if (!a.registered || a.suspended) {  // it starts from the centre when it comes back
            a.device = 0;
            continue;
        }
        // Sensitivity scales both the target and the travel, so it changes the reach but not the
        // time to get there. At 0.5 with a rise time of 0.2 s, the axis climbs 2.5 per second and
        // reaches 0.5 after 0.2 s.
        const float target = deviceValue(bindings.axes[static_cast<size_t>(a.binding)]) * sensitivity;
        a.device = approach(a.device, target, dt, response.riseSeconds, response.returnSeconds,
                            sensitivity);
    }
}

// On-screen and device holds merge into one state, so letting go of one while the other still
// holds gives no up edge. The edge flags are only set here, never cleared: a press and release
// within one frame leave both set until beginFrame().
void InputState::Impl::refresh(ButtonState& b) {
    bool held = false;
    if (b.registered && !b.suspended) {
        held = b.onScreen;
        if (!held && b.binding >= 0) {
            held = deviceHeld(bindings.buttons[static_cast<size_t>(b.binding)]);
        }
    }
    if (held && !b.held)
        b.down = true;
    if (!held && b.held)
        b.up = true;
    b.held = held;
}

void InputState::Impl::refreshButtons() {
    for (auto& [name, b] : buttons)
        refresh(b);
}

// Creates an unknown axis and brings back a withdrawn one, but does not lift a suspension.
// Non-finite input counts as centred, since a NaN would survive the clamp.
void InputState::setAxis(std::string_view name, float value) {
    auto it = impl_->axes.find(name);
    if (it == impl_->axes.end())
        it = impl_->axes.emplace(std::string(name), AxisState{}).first;
    it->second.registered = true;
    it->second.onScreen = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

// On an axis that already exists this also recentres its on-screen value.
void InputState::registerAxis(std::string_view name) {
    setAxis(name, 0);
}

float InputState::axis(std::string_view name) const {
    const auto it = impl_->axes.find(name);
    if (it == impl_->axes.end()) {
        impl_->warnUnknown("axis", name);
        return 0;
    }
    const AxisState& a = it->second;
    // Known but withdrawn or suspended axes read 0 without a warning, unlike unknown names.
    if (!a.registered || a.suspended)
        return 0;
    if (a.binding < 0)
        return a.onScreen;
    // On a tie in magnitude the on-screen value wins. Only the device part carries the
    // sensitivity.
    return largerMagnitude(a.onScreen, a.device);
}

// The entry stays in the map, so later reads do not warn and restoreBindings() can bring the axis
// back with its binding.
void InputState::withdrawAxis(std::string_view name) {
    const auto it = impl_->axes.find(name);
    if (it == impl_->axes.end())
        return;
    it->second.registered = false;
    it->second.onScreen = 0;
}

bool InputState::axisRegistered(std::string_view name) const {
    const auto it = impl_->axes.find(name);
    return it != impl_->axes.end() && it->second.registered;
}

void InputState::setButton(std::string_view name, bool held) {
    auto it = impl_->buttons.find(name);
    if (it == impl_->buttons.end()) {
        it = impl_->buttons.emplace(std::string(name), ButtonState{}).first;
    }
    it->second.registered = true;
    it->second.onScreen = held;
    // Refreshed at once, so the edge can be read right after the call; the next update() clears
    // it.
    impl_->refresh(it->second);
}

// Drops an on-screen hold, but a bound key that is down still holds the button.
void InputState::registerButton(std::string_view name) {
    setButton(name, false);
}

bool InputState::buttonHeld(std::string_view name) const {
    const auto it = impl_->buttons.find(name);
    if (it == impl_->buttons.end()) {
        impl_->warnUnknown("button", name);
        return false;
    }
    return it->second.held;
}

bool InputState::buttonDown(std::string_view name) const {
    const auto it = impl_->buttons.find(name);
    if (it == impl_->buttons.end()) {
        impl_->warnUnknown("button", name);
        return false;
    }
    return it->second.down;
}

bool InputState::buttonUp(std::string_view name) const {
    const auto it = impl_->buttons.find(name);
    if (it == impl_->buttons.end()) {
        impl_->warnUnknown("button", name);
        return false;
    }
    return it->second.up;
}

void InputState::withdrawButton(std::string_view name) {
    const auto it = impl_->buttons.find(name);
    if (it == impl_->buttons.end())
        return;
    ButtonState& b = it->second;
    b.registered = false;
    b.onScreen = false;
    // With held cleared, a key still down gives a fresh down edge when the button is registered
    // again.
    b.held = b.down = b.up = false;  // a withdrawn button reports nothing, not even a release
}

// One name may belong to both an axis and a button, and then both are switched. The on-screen
// value is kept and counts again once the suspension ends. Returns false when neither exists.
bool InputState::suspend(std::string_view name, bool suspended) {
    bool known = false;
    if (const auto it = impl_->axes.find(name); it != impl_->axes.end()) {
        it->second.suspended = suspended;
        known = true;
    }
    if (const auto it = impl_->buttons.find(name); it != impl_->buttons.end()) {
        it->second.suspended = suspended;
        // Let go at once, so nothing reads it held for the rest of the frame. Coming back is
        // left to the next update(): a key still down then presses it again, with its edge.
        if (suspended)
            impl_->refresh(it->second);
        known = true;
    }
    return known;
}

bool InputState::suspended(std::string_view name) const {
    // When an axis and a button share the name, the axis answers.
    if (const auto it = impl_->axes.find(name); it != impl_->axes.end())
        return it->second.suspended;
    if (const auto it = impl_->buttons.find(name); it != impl_->buttons.end())
        return it->second.suspended;
    return false;
}

// Brings back everything withdrawn and leaves suspensions as they are. Controls still registered
// keep their on-screen values.
void InputState::restoreBindings() {
    for (auto& [name, a] : impl_->axes) {
        if (!a.registered)
            a.onScreen = 0;
        a.registered = true;
    }
    for (auto& [name, b] : impl_->buttons) {
        if (!b.registered)
            b.onScreen = false;
        b.registered = true;
        // A bound key already down presses a returning button here, with its down edge, unless it
        // is suspended.
        impl_->refresh(b);
    }
}

}  // namespace sky::input
