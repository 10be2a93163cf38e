// Keys moved at run time: the keys of one slot replaced, all of them reset to those the state
// was built with, and the capture of the next key pressed (a settings screen waiting for the
// player's new key).
#include <algorithm>

#include "app/input/input_impl.h"

namespace sky::input {

namespace {

using Kind = KeySlot::Kind;

// The key of one direction of the emulated tilt; null for a slot of the binding table.
Key* tiltKey(TiltEmulation& t, Kind kind) {
    switch (kind) {
        case Kind::TiltLeft:
            return &t.left;
        case Kind::TiltRight:
            return &t.right;
        case Kind::TiltForward:
            return &t.forward;
        case Kind::TiltBack:
            return &t.back;
        default:
            return nullptr;
    }
}

// The keys of a button or an axis side in the table; null for an unknown name.
std::vector<Key>* slotKeys(BindingTable& table, const KeySlot& slot) {
    if (slot.kind == Kind::Button) {
        for (ButtonBinding& b : table.buttons) {
            if (b.name == slot.name)
                return &b.keys;
        }
        return nullptr;
    }
    if (slot.kind == Kind::AxisNegative || slot.kind == Kind::AxisPositive) {
        for (AxisBinding& a : table.axes) {
            if (a.name == slot.name)
                return slot.kind == Kind::AxisNegative ? &a.negative : &a.positive;
        }
    }
    return nullptr;
}

std::vector<Key> read(BindingTable& table, TiltEmulation& tilt, const KeySlot& slot) {
    if (Key* k = tiltKey(tilt, slot.kind))
        return {*k};
    if (std::vector<Key>* keys = slotKeys(table, slot))
        return *keys;
    return {};
}

bool validKey(Key k) {
    return k != Key::Unknown && static_cast<size_t>(k) < static_cast<size_t>(Key::Count);
}

}  // namespace

std::vector<Key> InputState::keys(const KeySlot& slot) const {
    return read(impl_->bindings, impl_->tilt, slot);
}

std::vector<Key> InputState::defaultKeys(const KeySlot& slot) const {
    return read(impl_->defaultBindings, impl_->defaultTilt, slot);
}

bool InputState::setKeys(const KeySlot& slot, std::vector<Key> keys) {
    Impl& m = *impl_;
    if (!std::all_of(keys.begin(), keys.end(), validKey))
        return false;
    if (Key* k = tiltKey(m.tilt, slot.kind)) {
        if (keys.size() != 1)
            return false;
        *k = keys.front();
    } else if (std::vector<Key>* target = slotKeys(m.bindings, slot)) {
        *target = std::move(keys);
    } else {
        return false;
    }
    // Buttons follow at once: a key taken away stops holding its button.
    m.refreshButtons();
    return true;
}

void InputState::resetKeys() {
    Impl& m = *impl_;
    const auto restore = [](auto& now, const auto& built) {
        for (size_t i = 0; i < now.size() && i < built.size(); ++i) {
            if constexpr (requires { now[i].keys; }) {
                now[i].keys = built[i].keys;
            } else {
                now[i].negative = built[i].negative;
                now[i].positive = built[i].positive;
            }
        }
    };
    restore(m.bindings.buttons, m.defaultBindings.buttons);
    restore(m.bindings.axes, m.defaultBindings.axes);
    m.tilt.left = m.defaultTilt.left;
    m.tilt.right = m.defaultTilt.right;
    m.tilt.forward = m.defaultTilt.forward;
    m.tilt.back = m.defaultTilt.back;
    m.refreshButtons();
}

void InputState::captureNextKey(bool on) {
    impl_->capturing = on;
    if (on)
        impl_->captured.reset();
}

bool InputState::capturingKey() const {
    return impl_->capturing;
}

std::optional<Key> InputState::capturedKey() const {
    return impl_->captured;
}

bool InputState::Impl::capture(const InputEvent& e) {
    if (e.type == InputEvent::Type::KeyUp && validKey(e.key) &&
        swallowed[static_cast<size_t>(e.key)]) {
        swallowed[static_cast<size_t>(e.key)] = false;
        return true;
    }
    if (!capturing || e.type != InputEvent::Type::KeyDown || e.repeat || !validKey(e.key))
        return false;
    if (keysHeld[static_cast<size_t>(e.key)])
        return false;  // held since before the wait began: not a new press
    captured = e.key;
    capturing = false;
    swallowed[static_cast<size_t>(e.key)] = true;
    return true;
}

const TiltEmulation& InputState::tiltEmulation() const {
    return impl_->tilt;
}

}  // namespace sky::input
