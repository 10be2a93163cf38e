// Devices: keys, pointers and the gamepad, fed from platform events once per frame.
#include <algorithm>
#include <cmath>

#include "app/engine/log.h"
#include "app/input/input_impl.h"

namespace sky::input {

// Subtracting the dead zone before rescaling keeps the output continuous: it starts from 0 at the
// edge instead of jumping. With a dead zone of 0.2, an input of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
// The sign is put back last, and the cap holds inputs beyond 1 to full deflection.
float deadZoned(float v) {
    const float a = std::abs(v);
    if (a <= kStickDeadZone)
        return 0;
    return std::copysign(std::min(1.0f, (a - kStickDeadZone) / (1 - kStickDeadZone)), v);
}

float largerMagnitude(float preferred, float other) {
    return std::abs(preferred) >= std::abs(other) ? preferred : other;
}

float approach(float current, float target, float dt, float rise, float back, float travel) {
    dt = std::max(0.0f, dt);
    const auto step = [&](float seconds) { return seconds > 0 ? travel * dt / seconds : 1e9f; };
    // Example with travel 1, rise 0.5, back 0.25 and dt 0.1, going from 0.2 to -1: the return step
    // is 0.4, so the centre is reached after half the frame. The remaining 0.05 s rises at 2 per
    // second and the result is -0.1.
    if (current != 0 && target * current <= 0) {
        // Towards the centre (or reversing through it): the return speed, and what is left of
        // the frame once the centre is reached goes into rising on the other side.
        const float back_step = step(back);
        // With dt at 0 and a positive return time the step is 0, so this returns the value
        // unchanged and the division by back_step below is not reached.
        if (std::abs(current) > back_step)
            return current - std::copysign(back_step, current);
        const float left = back > 0 ? dt * (1 - std::abs(current) / back_step) : dt;
        // The recursion goes one level deep at most, because a current value of 0 fails the test
        // that leads here.
        return target == 0 ? 0.0f : approach(0.0f, target, left, rise, back, travel);
    }
    const bool outwards = std::abs(target) > std::abs(current);
    // From here both values lie on the same side, or current is 0. The clamp limits the speed and
    // also lands exactly on the target instead of overshooting it.
    const float s = step(outwards ? rise : back);
    return current + std::clamp(target - current, -s, s);
}

InputState::InputState(BindingTable bindings, TiltEmulation tilt, AxisResponse response)
    : impl_(std::make_unique<Impl>()) {
    impl_->bindings = std::move(bindings);
    impl_->tilt = tilt;
    // Copied from the member, since the parameter has already been moved from.
    impl_->defaultBindings = impl_->bindings;
    impl_->defaultTilt = tilt;
    impl_->response = response;
    impl_->indexBindings();
}

InputState::~InputState() = default;

// The order matters: last frame's edges are cleared before new events can set some, and tilt and
// axes move only after all events, so they see the final held state. Buttons are refreshed even
// without events, which is how a lifted suspension takes effect. Edges then stay readable until
// the next call.
void InputState::update(std::span<const InputEvent> events, float realDt) {
    Impl& m = *impl_;
    m.beginFrame();
    for (const InputEvent& e : events)
        m.apply(e);
    m.refreshButtons();
    m.advanceTilt(realDt);
    m.advanceAxes(realDt);
}

void InputState::setSensitivity(float sensitivity) {
    // A NaN would pass through the clamp and spread into every axis and the tilt, so non-finite
    // values leave the old setting in place.
    if (std::isfinite(sensitivity))
        impl_->sensitivity = std::clamp(sensitivity, kMinSensitivity, kMaxSensitivity);
}

float InputState::sensitivity() const {
    return impl_->sensitivity;
}

void InputState::Impl::beginFrame() {
    captured.reset();
    keysDown.reset();
    keysUp.reset();
    padDown.fill(false);
    padUp.fill(false);
    wheel = 0;
    // A lifted pointer survives the frame of its release so that its up edge can be read, and is
    // dropped here one update later. Id 0 is kept even when not held, so its position stays
    // available.
    std::erase_if(pointers, [](const PointerState& p) { return p.id != 0 && !p.held; });
    for (PointerState& p : pointers) {
        p.down = p.up = false;
        p.delta = glm::vec2(0.0f);
    }
    for (auto& [name, b] : buttons)
        b.down = b.up = false;
}

// The returned reference points into the vector, so adding or erasing pointers can invalidate it.
PointerState& InputState::Impl::pointerFor(int id) {
    auto it = std::find_if(pointers.begin(), pointers.end(),
                           [id](const PointerState& p) { return p.id == id; });
    if (it != pointers.end())
        return *it;
    PointerState p;
    p.id = id;
    pointers.push_back(p);
    return pointers.back();
}

void InputState::Impl::applyPointer(const InputEvent& e) {
    // Must be asked before pointerFor(), which creates a missing entry. A new pointer has no
    // earlier position, so its first event must not count as movement.
    const bool known = std::any_of(pointers.begin(), pointers.end(),
                                   [&](const PointerState& p) { return p.id == e.pointerId; });
    PointerState& p = pointerFor(e.pointerId);
    const glm::vec2 at(e.x, e.y);
    if (known)
        p.delta += at - p.position;
    p.position = at;
    if (e.type == InputEvent::Type::PointerDown) {
        if (!p.held)
            p.down = true;
        p.held = true;
    } else if (e.type == InputEvent::Type::PointerUp) {
        if (p.held)
            p.up = true;
        p.held = false;
    }
}

// Named buttons are not refreshed here; they follow at the next refresh, at the latest in
// update().
void InputState::releaseDevices() {
    impl_->releaseAll();
}

// Gives an up edge only to what was really held. Values set by on-screen controls are left alone.
void InputState::Impl::releaseAll() {
    for (size_t k = 0; k < keysHeld.size(); ++k) {
        if (keysHeld[k])
            keysUp[k] = true;
    }
    keysHeld.reset();
    // A captured key was never marked held, so a release arriving after this still produces no up
    // edge.
    swallowed.reset();
    for (size_t b = 0; b < padHeld.size(); ++b) {
        if (padHeld[b])
            padUp[b] = true;
        padHeld[b] = false;
    }
    padAxes.fill(0);
    for (PointerState& p : pointers) {
        if (p.held)
            p.up = true;
        p.held = false;
    }
}

void InputState::Impl::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    // Capture looks first: a key press it takes, and the matching release, reach neither the key
    // state nor the buttons bound to that key.
    if (capture(e))
        return;
    switch (e.type) {
        case T::KeyDown: {
            const auto k = static_cast<size_t>(e.key);
            // The range check comes before the bitset is indexed, because its operator[] does not
            // check bounds.
            if (e.repeat || e.key == Key::Unknown || k >= keysHeld.size())
                break;
            if (!keysHeld[k])
                keysDown[k] = true;
            keysHeld[k] = true;
            break;
        }
        case T::KeyUp: {
            const auto k = static_cast<size_t>(e.key);
            if (e.key == Key::Unknown || k >= keysHeld.size())
                break;
            if (keysHeld[k])
                keysUp[k] = true;
            keysHeld[k] = false;
            break;
        }
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp:
            applyPointer(e);
            break;
        case T::MouseWheel:
            wheel += e.value;
            break;
        case T::GamepadButtonDown:
        case T::GamepadButtonUp: {
            const auto b = static_cast<size_t>(e.button);
            if (b >= padHeld.size())
                break;
            const bool down = e.type == T::GamepadButtonDown;
            if (down && !padHeld[b])
                padDown[b] = true;
            if (!down && padHeld[b])
                padUp[b] = true;
            padHeld[b] = down;
            break;
        }
        case T::GamepadAxisMotion: {
            const auto a = static_cast<size_t>(e.axis);
            if (a < padAxes.size())
                padAxes[a] = std::clamp(e.value, -1.0f, 1.0f);
            break;
        }
        case T::Accelerometer:
            // From the first reading on, acceleration() returns the sensor's value instead of the
            // emulated tilt.
            hasSensor = true;
            sensor = glm::vec3(e.ax, e.ay, e.az);
            break;
        case T::FocusLost:
            focused = false;
            // Releases made while another window has the focus may not arrive here, which would
            // leave keys stuck down. Regaining focus restores nothing: a key has to be pressed
            // again.
            releaseAll();
            break;
        case T::FocusGained:
            focused = true;
            break;
        case T::WindowResized:
        case T::Quit:
            break;
    }
    // Buttons follow every change, so a tap inside one frame still gives both edges.
    refreshButtons();
}

bool InputState::keyHeld(Key key) const {
    return impl_->keyBit(impl_->keysHeld, key);
}
bool InputState::keyDown(Key key) const {
    return impl_->keyBit(impl_->keysDown, key);
}
bool InputState::anyKeyDown() const {
    return impl_->keysDown.any();
}
bool InputState::keyUp(Key key) const {
    return impl_->keyBit(impl_->keysUp, key);
}

// The result points into the live list, so use it before the next update(), which may erase or add
// entries. pointers() returns a copy that can be kept.
const PointerState* InputState::pointer(int id) const {
    for (const PointerState& p : impl_->pointers) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

std::vector<PointerState> InputState::pointers() const {
    return impl_->pointers;
}
float InputState::wheel() const {
    return impl_->wheel;
}

bool InputState::gamepadHeld(GamepadButton b) const {
    return impl_->padBit(impl_->padHeld, b);
}
bool InputState::gamepadDown(GamepadButton b) const {
    return impl_->padBit(impl_->padDown, b);
}
bool InputState::gamepadUp(GamepadButton b) const {
    return impl_->padBit(impl_->padUp, b);
}

float InputState::gamepadAxis(GamepadAxis axis) const {
    const auto a = static_cast<size_t>(axis);
    // The clamped raw value; the dead zone is applied only where axes and tilt are computed.
    return a < impl_->padAxes.size() ? impl_->padAxes[a] : 0.0f;
}

// True only in the frame of the press. An Escape taken by key capture sets no down edge and so
// does not count.
bool InputState::backPressed() const {
    return keyDown(Key::Escape) || gamepadDown(GamepadButton::B) ||
           gamepadDown(GamepadButton::Back);
}

void InputState::setVibrationHandler(VibrationHandler handler) {
    impl_->vibration = std::move(handler);
}

void InputState::vibrate(float strength, int durationMs) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    durationMs = std::max(0, durationMs);
    if (impl_->vibration) {
        impl_->vibration(strength, durationMs);
        return;
    }
    log::info("vibrate: no rumble device (" + std::to_string(durationMs) + " ms)");
}

bool InputState::focused() const {
    return impl_->focused;
}
const BindingTable& InputState::bindings() const {
    return impl_->bindings;
}

}  // namespace sky::input
