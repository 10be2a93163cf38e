// Internal state of InputState, shared by its device, virtual-control and tilt parts.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/input/input.h"

namespace sky::input {

/// Stick value with the dead zone removed and the rest stretched back to [-1, 1].
float deadZoned(float v);
/// `preferred` unless `other` has the strictly larger magnitude.
float largerMagnitude(float preferred, float other);
/// One step of `current` towards `target`: away from centre at most travel × dt / rise, towards
/// it (or through it, when the direction reverses) at most travel × dt / back. Zero times jump.
float approach(float current, float target, float dt, float rise, float back, float travel);

struct AxisState {
    float onScreen = 0;
    float device = 0;  // keys and stick, after the response limits
    bool registered = true;
    bool suspended = false;
    int binding = -1;  // index into BindingTable::axes, -1 when set by name only
};

struct ButtonState {
    bool onScreen = false;
    bool registered = true;
    bool suspended = false;
    bool held = false;
    bool down = false;
    bool up = false;
    int binding = -1;
};

struct InputState::Impl {
    BindingTable bindings;
    TiltEmulation tilt;
    BindingTable defaultBindings;  // as built: what resetKeys() restores
    TiltEmulation defaultTilt;
    bool capturing = false;
    std::optional<Key> captured;
    std::bitset<static_cast<size_t>(Key::Count)> swallowed;  // captured keys whose release is ignored
    AxisResponse response;
    float sensitivity = kDefaultSensitivity;

    std::bitset<static_cast<size_t>(Key::Count)> keysHeld, keysDown, keysUp;
    static constexpr size_t kPadButtons = static_cast<size_t>(GamepadButton::Count);
    std::array<bool, kPadButtons> padHeld{}, padDown{}, padUp{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> padAxes{};
    std::vector<PointerState> pointers;
    float wheel = 0;
    bool focused = true;

    std::map<std::string, AxisState, std::less<>> axes;
    std::map<std::string, ButtonState, std::less<>> buttons;
    mutable std::set<std::string, std::less<>> warnedUnknown;

    bool hasSensor = false;
    glm::vec3 sensor{0.0f, 0.0f, -1.0f};
    glm::vec2 tiltDegrees{0.0f};  // emulated roll (x) and pitch (y)

    VibrationHandler vibration;

    void indexBindings();
    void beginFrame();
    void apply(const InputEvent& e);
    void applyPointer(const InputEvent& e);
    PointerState& pointerFor(int id);
    void releaseAll();
    void refreshButtons();
    void refresh(ButtonState& b);
    bool deviceHeld(const ButtonBinding& binding) const;
    float deviceValue(const AxisBinding& binding) const;
    void advanceTilt(float dt);
    void advanceAxes(float dt);
    void warnUnknown(std::string_view kind, std::string_view name) const;
    bool capture(const InputEvent& e);

    bool keyBit(const std::bitset<static_cast<size_t>(Key::Count)>& bits, Key key) const {
        const auto k = static_cast<size_t>(key);
        return k < bits.size() && bits[k];
    }
    bool padBit(const std::array<bool, kPadButtons>& bits, GamepadButton b) const {
        const auto i = static_cast<size_t>(b);
        return i < bits.size() && bits[i];
    }
};

}  // namespace sky::input
