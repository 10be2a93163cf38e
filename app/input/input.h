// Input state for one frame: keys, pointers (mouse and touches), a gamepad, named virtual axes
// and buttons that on-screen controls and device bindings both drive, the back key, device
// acceleration (a real sensor, or emulated on the desktop) and vibration requests.
//
// Rules:
//  - update() starts a frame: it clears the previous frame's edges, applies the events in order
//    and advances the tilt emulation. Edges ("went down/up this frame") last until the next
//    update(). Key repeats are ignored; a key pressed and released within one frame reports
//    both edges and ends up not held. Losing focus releases every key, button and pointer.
//  - A virtual axis reads the value set by an on-screen control or the value of its bound keys
//    and gamepad axis, whichever has the larger magnitude (the on-screen value on a tie).
//    Opposite keys held together cancel. Values are clamped to [-1, 1].
//  - Keys and sticks move an axis like a hand moves a stick: the device value travels towards
//    its target at a limited rate (AxisResponse), so a held key ramps the axis up and a released
//    one lets it return to centre. Their full travel is the player's sensitivity (0.25..1);
//    on-screen values are neither ramped nor scaled.
//  - A virtual button is held while an on-screen control holds it or a bound key, gamepad button
//    or trigger is held; its edges follow that combined state.
//  - Withdrawing an axis or button makes it read 0 / not held, bindings included, until it is
//    set or registered again (restoreBindings() registers every entry of the binding table).
//  - Suspending an action (while a screen over the play owns the input) makes it read 0 / not
//    held whatever sets or drives it, until the suspension ends; setting or registering it
//    does not end it. Keys and sticks stay tracked, so a key still down afterwards acts again.
//  - Keys can be moved at run time (a player's own keys): setKeys() replaces the keys of one
//    KeySlot, resetKeys() brings back the table and tilt keys the state was built with. While
//    a key is being captured (captureNextKey) the next key pressed goes to capturedKey() and
//    nowhere else: no key state, no action sees it, and its release is ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/platform/events.h"

namespace sky::input {

/// A named axis driven by keys (full deflection while held) and one gamepad axis.
struct AxisBinding {
    std::string name;
    std::vector<Key> negative;
    std::vector<Key> positive;
    std::optional<GamepadAxis> gamepadAxis;
    bool invertGamepad = false;  ///< sticks report +y downwards; "up" axes flip it
    std::string description;     ///< what it does, for the controls page and the pause dialog
};

/// A named button (an on-screen control's action) driven by keys, gamepad buttons or a trigger.
struct ButtonBinding {
    std::string name;
    std::string group;  ///< "common", "gameplay", "flight", "vehicle" or "menu"
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepadButtons;
    std::optional<GamepadAxis> trigger;  ///< held while this axis passes kTriggerThreshold
    std::string description;
};

struct BindingTable {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
};

/// Every on-screen control of the game with its desktop keys and gamepad buttons.
/// Printable names: "Space", "Left", "W", "2"; gamepad "A", "LB", "D-pad up", "LT".
std::string keyName(Key key);
std::string gamepadButtonName(GamepadButton button);
std::string gamepadAxisName(GamepadAxis axis);
/// "Space, Left Ctrl · pad X" — the bindings of one button as the pause dialog shows them.
std::string describeBinding(const ButtonBinding& binding);
/// The key keyName() prints as this text ("Left Shift", "W", "F5"); nothing for any other text.
std::optional<Key> keyFromName(std::string_view name);
/// "W, Up": the keys in order, comma separated; empty for none.
std::string keyList(const std::vector<Key>& keys);

/// One place keys sit: the keys of a button, one side of an axis (both by name in the binding
/// table), or one direction of the emulated tilt (the name is unused there).
struct KeySlot {
    enum class Kind : std::uint8_t { Button, AxisNegative, AxisPositive, TiltLeft, TiltRight, TiltForward, TiltBack };
    Kind kind = Kind::Button;
    std::string name;
};

constexpr float kStickDeadZone = 0.2f;  ///< stick values inside it read 0; the rest rescales
constexpr float kTriggerThreshold = 0.5f;

/// How fast keys and sticks move an axis, in seconds for the whole way from centre to full
/// travel (rise) and back (return); full travel is the sensitivity. Reversing direction first
/// returns through the centre.
struct AxisResponse {
    float riseSeconds = 0.5f;
    float returnSeconds = 0.25f;
};

constexpr float kMinSensitivity = 0.25f;
constexpr float kMaxSensitivity = 1.0f;
constexpr float kDefaultSensitivity = 0.6f;

/// Desktop stand-in for the accelerometer of a phone held in landscape. A held key tilts the
/// phone steadily, like a hand; let go, it springs back to level.
struct TiltEmulation {
    float maxTiltDegrees = 45;       ///< tilt reached at sensitivity 1, key held or stick at full
    float riseSeconds = 0.6f;        ///< level to full tilt with a key held
    float smoothingSeconds = 0.12f;  ///< time constant of the spring back (and of a stick)
    Key left = Key::J, right = Key::L, forward = Key::I, back = Key::K;
};

struct PointerState {
    int id = 0;                ///< 0 the mouse, 1 and up touches
    glm::vec2 position{0.0f};  ///< window pixels, top-left origin
    glm::vec2 delta{0.0f};     ///< movement this frame
    bool held = false;
    bool down = false;  ///< went down this frame
    bool up = false;    ///< went up this frame
};

/// Receives vibration requests: strength 0..1 and duration in milliseconds.
using VibrationHandler = std::function<void(float strength, int durationMs)>;

class InputState {
public:
    explicit InputState(BindingTable bindings = {}, TiltEmulation tilt = {}, AxisResponse response = {});
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    /// Starts a frame with this frame's events; realDt (unscaled seconds) drives the tilt.
    void update(std::span<const InputEvent> events, float realDt);
    /// Lets go of every key, gamepad button, stick and pointer, as losing the focus does
    /// (virtual buttons and axes set by controls keep their values).
    void releaseDevices();

    bool keyHeld(Key key) const;
    bool keyDown(Key key) const;
    bool keyUp(Key key) const;
    /// Some key went down this frame.
    bool anyKeyDown() const;

    /// The pointer with this id, or null when it is not known this frame. A touch stays
    /// readable in the frame it went up and is gone in the next; the mouse stays.
    const PointerState* pointer(int id) const;
    std::vector<PointerState> pointers() const;
    float wheel() const;  ///< wheel movement this frame

    bool gamepadHeld(GamepadButton button) const;
    bool gamepadDown(GamepadButton button) const;
    bool gamepadUp(GamepadButton button) const;
    float gamepadAxis(GamepadAxis axis) const;  ///< raw, in [-1, 1] (triggers 0..1)

    /// Sets the on-screen value of an axis (registering it again if it was withdrawn).
    void setAxis(std::string_view name, float value);
    /// Registers an axis with an on-screen value of 0 (controls do this when enabled).
    void registerAxis(std::string_view name);
    /// Combined value in [-1, 1]; 0 when withdrawn. An unknown name reads 0, logged once.
    float axis(std::string_view name) const;
    void withdrawAxis(std::string_view name);
    bool axisRegistered(std::string_view name) const;

    /// Holds or releases a button from an on-screen control (registering it again).
    void setButton(std::string_view name, bool held);
    void registerButton(std::string_view name);
    bool buttonHeld(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    void withdrawButton(std::string_view name);
    /// Registers every axis and button of the binding table again (at scene start).
    void restoreBindings();
    /// Suspends (true) or restores an axis or button by name. While suspended an axis reads 0
    /// and a button is not held (a held one reports its release once, when the suspension
    /// starts), whatever on-screen controls, keys or the gamepad do. When it ends, a key still
    /// down presses the button again at the next update() and an axis ramps up from the centre.
    /// False, changing nothing, for a name that is neither a known axis nor a known button.
    bool suspend(std::string_view name, bool suspended);
    bool suspended(std::string_view name) const;

    /// Full travel of keys, sticks and the emulated tilt, clamped to the sensitivity range; a
    /// value that is not a number keeps the current one.
    void setSensitivity(float sensitivity);
    float sensitivity() const;

    /// The back key went down this frame: Escape (Android's back arrives as Escape), or the
    /// gamepad's B or Back button.
    bool backPressed() const;

    /// Acceleration in g in the frame of a phone held in landscape: x grows when the right
    /// edge dips, y when the far edge dips (tilted forward), z is −1 lying face up. The latest
    /// sensor reading once a sensor has reported; otherwise the smoothed emulation.
    glm::vec3 acceleration() const;
    bool hasAccelerometer() const;

    /// Forwards to the handler (the platform's rumble); without one, logs and does nothing.
    void setVibrationHandler(VibrationHandler handler);
    void vibrate(float strength = 1.0f, int durationMs = 400);

    bool focused() const;
    /// The bindings in force (with any keys moved by setKeys()).
    const BindingTable& bindings() const;
    const TiltEmulation& tiltEmulation() const;

    /// The keys of a slot now, or as the state was built; empty for an unknown name.
    std::vector<Key> keys(const KeySlot& slot) const;
    std::vector<Key> defaultKeys(const KeySlot& slot) const;
    /// Replaces the keys of a slot (keys held at the time let go of it). False, changing
    /// nothing, for an unknown name, a key outside the key set, or a tilt direction given
    /// anything but exactly one key.
    bool setKeys(const KeySlot& slot, std::vector<Key> keys);
    /// Every slot back to the keys the state was built with.
    void resetKeys();

    /// Starts (true) or stops waiting for a key; starting forgets a key captured before.
    void captureNextKey(bool on);
    bool capturingKey() const;
    /// The key captured by this frame's update(), if one was; it reads the same until the next
    /// update(), which clears it.
    std::optional<Key> capturedKey() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky::input
