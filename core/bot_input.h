// The player's inputs as the bots give them. Everything goes into the platform's event queue,
// so it takes the path a real finger, key or stick takes: the advert overlay first, then the
// interface's pointer routing (hit-tested, a covered control gets nothing), the input module
// and the keyboard controls. What a bot may know about a control is what the screen shows:
// where it is, whether it is shown, whether it can be pressed and what lies on top of it.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/platform/events.h"

namespace sky::bot {

/// What a finger put on a control's centre would meet.
enum class Reach { Ok, Missing, Hidden, NotInteractable, Covered, Advert };
const char* describe(Reach reach);

/// Judges from the screen whether a tap on the control would reach it: it is there, shown,
/// interactable, no full-screen advert is up and the top-most thing under its centre is the
/// control or a part of it.
Reach reach(World& world, SceneObject* control);
/// The path of what lies on top at the control's centre ("" when nothing takes pointers).
std::string topmostAt(World& world, SceneObject& control);
/// The control's centre in window pixels (0, 0 without an interface).
glm::vec2 centreOf(World& world, SceneObject& control);

/// Fingers: touch ids the bots use, apart from the mouse (0) and a player's own fingers.
inline constexpr int kTapFinger = 41;

/// Queues a pointer event of this finger at the point (window pixels).
void pointer(World& world, InputEvent::Type type, int finger, glm::vec2 at);
/// A quick tap (down and up) at a point, whatever lies there.
void tapAt(World& world, glm::vec2 at, int finger = kTapFinger);
/// Taps the control's centre when reach() says Ok; returns what reach() said.
Reach tap(World& world, SceneObject* control, int finger = kTapFinger);

/// The full-screen advert on screen, as the player sees it.
struct AdvertOnScreen {
    bool showing = false;
    bool closable = false;  ///< its close control is usable (the countdown is over)
    glm::vec2 close{0};     ///< centre of its close control
};
AdvertOnScreen fullScreenAdvert(World& world);
/// Taps the close control of a full-screen advert once it can be closed; true when an advert
/// is up (closable or not), so the caller leaves the covered game alone this time.
bool closeFullScreenAdvert(World& world);

/// Keys, gamepad buttons and sticks a bot holds. Each queues an event only when the state
/// changes, as a device reports; releaseAll() lets go of everything held. A full-screen
/// advert takes the input and the game lets go of everything held then: while one covers
/// the screen nothing is held here either, so once it has gone each input is pressed afresh,
/// as a player presses the pedal or puts the finger down again.
class HeldInputs {
public:
    void key(World& world, Key key, bool down);
    void button(World& world, GamepadButton button, bool down);
    /// A stick or trigger at the position that reads `value` after the input module's dead
    /// zone (sticks: -1..1; triggers: 0..1 reach kTriggerThreshold at 0.5).
    void stick(World& world, GamepadAxis axis, float value);
    /// Device tilt as a sensor reports it (acceleration in g of a phone held in landscape).
    void tilt(World& world, glm::vec3 acceleration);
    /// A finger held on the screen: down at the point, moved while held, lifted by lift().
    void hold(World& world, int finger, glm::vec2 at);
    void lift(World& world, int finger);
    bool holding(int finger) const;
    void releaseAll(World& world);

private:
    /// True (and everything forgotten as released) while a full-screen advert covers the game.
    bool coveredByAdvert(World& world);

    std::uint64_t keys_[4] = {0, 0, 0, 0};
    std::uint32_t buttons_ = 0;
    float axes_[static_cast<int>(GamepadAxis::Count)] = {};
    struct Finger {
        int id = 0;
        glm::vec2 at{0};
    };
    std::vector<Finger> fingers_;
    glm::vec3 tilt_{0, 0, -1};
    bool tilted_ = false;
};

/// The raw stick deflection that reads `value` after the input module's dead zone.
float rawStickFor(float value);

}  // namespace sky::bot
