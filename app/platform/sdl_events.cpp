/*
 * Translates SDL events into InputEvents. convert() switches on the SDL type and appends at most
 * one event to out, dropping whatever has no counterpart. Most conversions depend on the event
 * alone, but touches and resizes also use state kept in EventConverter: the window size scales
 * finger positions, the drawable size is reported on a resize, and a small table gives each finger
 * a pointer id while it is down. Both sizes must therefore be current before the events that use
 * them are converted.
 */
#include "app/platform/sdl_events.h"

#include <algorithm>

namespace sky::platform {
namespace {

constexpr float kStandardGravity = 9.80665f;

// The negative side of Sint16 reaches one step further: -32768 / 32767 is just below -1, and the
// clamp brings it back to -1.
float axisValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// InputEvent defaults to Type::Quit, so an event pushed without setting its type would read as a
// request to quit.
InputEvent make(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

}  // namespace

// Letters, digits and F1 to F12 are consecutive in both enums, so an offset is enough: SDLK_d is 3
// past SDLK_a and gives 'D', and SDLK_7 gives Num0 + 7 = 207. Reordering those Key entries would
// break this.
Key keyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // Android's back key acts as Escape
        case SDLK_RETURN: return Key::Enter;
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        // convert() drops Unknown, so an unmapped key produces no event.
        default: return Key::Unknown;
    }
}

// An unlisted button, such as the guide button, sets *known to false and returns A only as a
// filler, so callers must test known first.
GamepadButton gamepadButtonFromSdl(std::uint8_t button, bool* known) {
    static constexpr struct {
        std::uint8_t sdl;
        GamepadButton ours;
    } kTable[] = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
        {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    };
    for (const auto& row : kTable) {
        if (row.sdl == button) {
            *known = true;
            return row.ours;
        }
    }
    *known = false;
    return GamepadButton::A;
}

GamepadAxis gamepadAxisFromSdl(std::uint8_t axis, bool* known) {
    *known = true;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        // SDL triggers rest at 0 and do not go negative, so their converted value runs from 0 to 1
        // rather than from -1.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: *known = false; return GamepadAxis::LeftX;
    }
}

void EventConverter::setWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

void EventConverter::setDrawableSize(int width, int height) {
    drawableWidth_ = width;
    drawableHeight_ = height;
}

// Ids are the table position plus one, which leaves 0 free to mean an untracked finger here and
// the mouse in InputEvent.
int EventConverter::pointerForFinger(SDL_FingerID finger) const {
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingerUsed_[i] && fingers_[i] == finger) return i + 1;
    }
    return 0;
}

// A finger that is already tracked keeps its id. Otherwise the lowest free place is taken: with
// two fingers on 1 and 2, lifting the first means the next touch becomes 1 again.
int EventConverter::acquirePointer(SDL_FingerID finger) {
    if (int id = pointerForFinger(finger); id != 0) return id;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return i + 1;
        }
    }
    return 0;  // more fingers than we track: ignored
}

void EventConverter::releasePointer(SDL_FingerID finger) {
    for (int i = 0; i < kMaxFingers; ++i) {
        // The old finger id stays in fingers_, which is why each lookup tests fingerUsed_ first.
        if (fingerUsed_[i] && fingers_[i] == finger) fingerUsed_[i] = false;
    }
}

void EventConverter::convertWindow(const SDL_WindowEvent& event, std::vector<InputEvent>& out) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(make(InputEvent::Type::FocusLost)); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(make(InputEvent::Type::FocusGained));
            break;
        // SDL sends this for every size change and may follow it with a RESIZED event, which falls
        // to the default so that a resize is not reported twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            InputEvent e = make(InputEvent::Type::WindowResized);
            // Taken from setDrawableSize() rather than from the SDL event, whose numbers are in
            // window units and can differ from pixels on high-density screens.
            e.width = drawableWidth_;
            e.height = drawableHeight_;
            out.push_back(e);
            break;
        }
        default: break;
    }
}

void EventConverter::convertFinger(const SDL_TouchFingerEvent& event,
                                   std::vector<InputEvent>& out) {
    InputEvent e;
    if (event.type == SDL_FINGERDOWN) {
        e.type = InputEvent::Type::PointerDown;
        e.pointerId = acquirePointer(event.fingerId);
    } else {
        e.type = event.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                            : InputEvent::Type::PointerMove;
        e.pointerId = pointerForFinger(event.fingerId);
        // Released only after the lookup above, so that PointerUp still carries the id its
        // PointerDown had.
        if (event.type == SDL_FINGERUP) releasePointer(event.fingerId);
    }
    // Passing 0 on would make an untracked finger look like the mouse.
    if (e.pointerId == 0) return;
    // SDL gives finger positions as fractions of the window: 0.25 across a 1280 wide window is x =
    // 320, the same space the mouse uses.
    e.x = event.x * static_cast<float>(windowWidth_);
    e.y = event.y * static_cast<float>(windowHeight_);
    out.push_back(e);
}

void EventConverter::convert(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_QUIT: out.push_back(make(InputEvent::Type::Quit)); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent e = make(event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown
                                                          : InputEvent::Type::KeyUp);
            e.key = keyFromSdl(event.key.keysym.sym);
            // Repeats from a held key are passed on with this flag set; it is up to the reader to
            // ignore them.
            e.repeat = event.key.repeat != 0;
            if (e.key != Key::Unknown) out.push_back(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their synthetic mouse copies are dropped.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // Other mouse buttons produce nothing, so a pointer press means the left button or a
            // finger.
            if (event.button.button != SDL_BUTTON_LEFT) break;
            InputEvent e = make(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                                   : InputEvent::Type::PointerUp);
            e.x = static_cast<float>(event.button.x);
            e.y = static_cast<float>(event.button.y);
            out.push_back(e);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // pointerId keeps its default 0, which marks the mouse. Moves are sent whether or not
            // a button is held.
            InputEvent e = make(InputEvent::Type::PointerMove);
            e.x = static_cast<float>(event.motion.x);
            e.y = static_cast<float>(event.motion.y);
            out.push_back(e);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            InputEvent e = make(InputEvent::Type::MouseWheel);
            // The precise value keeps the fractions that touchpads and smooth wheels send, which
            // the integer field would lose.
            float dy = event.wheel.preciseY;
            // With flipped ("natural") scrolling SDL reports the opposite sign, so it is turned
            // back and value means the same on every system.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            e.value = dy;
            out.push_back(e);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: convertFinger(event.tfinger, out); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool known = false;
            GamepadButton button = gamepadButtonFromSdl(event.cbutton.button, &known);
            if (!known) break;
            InputEvent e = make(event.type == SDL_CONTROLLERBUTTONDOWN
                                    ? InputEvent::Type::GamepadButtonDown
                                    : InputEvent::Type::GamepadButtonUp);
            e.button = button;
            out.push_back(e);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            bool known = false;
            GamepadAxis axis = gamepadAxisFromSdl(event.caxis.axis, &known);
            if (!known) break;
            InputEvent e = make(InputEvent::Type::GamepadAxisMotion);
            e.axis = axis;
            // No dead zone is applied, so small offsets of a resting stick come through.
            e.value = axisValue(event.caxis.value);
            out.push_back(e);
            break;
        }
        case SDL_SENSORUPDATE: {
            // Only accelerometers are opened, so every update is one (SDL reports m/s^2).
            InputEvent e = make(InputEvent::Type::Accelerometer);
            // Dividing by standard gravity gives g: a reading of 9.80665 becomes 1.
            e.ax = event.sensor.data[0] / kStandardGravity;
            e.ay = event.sensor.data[1] / kStandardGravity;
            e.az = event.sensor.data[2] / kStandardGravity;
            out.push_back(e);
            break;
        }
        case SDL_WINDOWEVENT: convertWindow(event.window, out); break;
        default: break;
    }
}

}  // namespace sky::platform
