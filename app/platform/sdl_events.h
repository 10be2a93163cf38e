// Turns SDL events into the platform-neutral InputEvent. Kept apart from the window code so it
// can be tested with hand-made SDL_Event values and no display.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/platform/events.h"

namespace sky::platform {

/// Key for an SDL key code; Key::Unknown for keys the game does not use.
Key keyFromSdl(SDL_Keycode code);
GamepadButton gamepadButtonFromSdl(std::uint8_t button, bool* known);
GamepadAxis gamepadAxisFromSdl(std::uint8_t axis, bool* known);

/// Stateful conversion: finger ids become small pointer ids (1 and up, the lowest free one),
/// and finger positions are scaled from SDL's 0..1 range to window pixels.
class EventConverter {
public:
    /// Window size in window coordinates, for touch positions.
    void setWindowSize(int width, int height);
    /// Drawable size reported with WindowResized.
    void setDrawableSize(int width, int height);

    /// Appends 0 or more events for one SDL event.
    void convert(const SDL_Event& event, std::vector<InputEvent>& out);

    /// Pointer id a finger currently holds (0 when it holds none).
    int pointerForFinger(SDL_FingerID finger) const;

private:
    static constexpr int kMaxFingers = 10;
    int acquirePointer(SDL_FingerID finger);
    void releasePointer(SDL_FingerID finger);
    void convertWindow(const SDL_WindowEvent& event, std::vector<InputEvent>& out);
    void convertFinger(const SDL_TouchFingerEvent& event, std::vector<InputEvent>& out);

    int windowWidth_ = 1280;
    int windowHeight_ = 720;
    int drawableWidth_ = 1280;
    int drawableHeight_ = 720;
    std::array<SDL_FingerID, kMaxFingers> fingers_{};
    std::array<bool, kMaxFingers> fingerUsed_{};
};

}  // namespace sky::platform
