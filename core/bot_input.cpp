/*
 * Turns what a bot wants to press into platform input events, and judges beforehand whether a
 * press would land. A tap on a control first passes the reach test, which asks the interface for
 * the control's rectangle and for what lies on top at its centre, then queues a down and an up.
 * Held inputs remember what was last sent, so repeating an unchanged call queues nothing. A
 * full-screen advert wipes that memory, and calls that would send held input do nothing until it
 * has gone.
 */
#include "core/bot_input.h"

#include <algorithm>
#include <cmath>

#include "app/input/input.h"
#include "app/packages/ads/ads.h"
#include "app/platform/platform.h"
#include "app/runtime/ad_overlay.h"
#include "app/ui/ui.h"

namespace sky::bot {
namespace {

void queue(World& world, const InputEvent& e) {
    if (auto* platform = world.service<Platform>()) {
        platform->injectEvent(e);
    } else {
        log::error("bot: no platform to give input to");
    }
}

// An object counts as inside itself, so a hit on a button and a hit on its label both pass. A null
// start gives false.
bool inside(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

}  // namespace

const char* describe(Reach r) {
    switch (r) {
        case Reach::Ok: return "reachable";
        case Reach::Missing: return "missing";
        case Reach::Hidden: return "not shown";
        case Reach::NotInteractable: return "not interactable";
        case Reach::Covered: return "covered by another control";
        case Reach::Advert: return "covered by a full-screen advert";
    }
    return "?";
}

glm::vec2 centreOf(World& world, SceneObject& control) {
    auto* ui = world.service<ui::UiSystem>();
    return ui ? ui->screenRect(control).centre() : glm::vec2(0);
}

std::string topmostAt(World& world, SceneObject& control) {
    auto* ui = world.service<ui::UiSystem>();
    SceneObject* top = ui ? ui->hitTest(ui->screenRect(control).centre()) : nullptr;
    std::string path;
    // Climbs from the hit to its root, putting each name in front: Label, Pause, Canvas become
    // "/Canvas/Pause/Label".
    for (SceneObject* o = top; o; o = o->parent()) path = "/" + o->name() + path;
    return path;
}

// The order of the tests decides which answer wins when several apply: a disabled control under an
// advert reads NotInteractable, not Advert. A control without a Selectable skips that test.
Reach reach(World& world, SceneObject* control) {
    if (!control) return Reach::Missing;
    if (!control->activeInHierarchy()) return Reach::Hidden;
    auto* ui = world.service<ui::UiSystem>();
    if (!ui) return Reach::Missing;
    ui::UiRect r = ui->screenRect(*control);
    if (r.empty()) return Reach::Hidden;
    auto* widget = control->component<ui::Selectable>();
    if (widget && (!widget->enabled() || !widget->interactable)) return Reach::NotInteractable;
    if (fullScreenAdvert(world).showing) return Reach::Advert;
    SceneObject* top = ui->hitTest(r.centre());
    if (!top) return Reach::Hidden;  // drawn invisibly or without anything that takes a press
    return inside(top, control) ? Reach::Ok : Reach::Covered;
}

void pointer(World& world, InputEvent::Type type, int finger, glm::vec2 at) {
    InputEvent e;
    e.type = type;
    e.pointerId = finger;
    e.x = at.x;
    e.y = at.y;
    queue(world, e);
}

void tapAt(World& world, glm::vec2 at, int finger) {
    pointer(world, InputEvent::Type::PointerDown, finger, at);
    pointer(world, InputEvent::Type::PointerUp, finger, at);
}

Reach tap(World& world, SceneObject* control, int finger) {
    Reach r = reach(world, control);
    if (r == Reach::Ok) tapAt(world, centreOf(world, *control), finger);
    return r;
}

AdvertOnScreen fullScreenAdvert(World& world) {
    AdvertOnScreen out;
    auto* network = world.service<ads::AdNetwork>();
    if (!network) return out;
    if (std::optional<FullScreenAdvert> f = sky::fullScreenAdvert(*network)) {
        out.showing = true;
        out.closable = f->closable;
        // The close control is a square given by its corner and side: x 900 with size 40 puts the
        // centre at 920.
        out.close = {f->close.x + f->close.size / 2, f->close.y + f->close.size / 2};
    }
    return out;
}

bool closeFullScreenAdvert(World& world) {
    AdvertOnScreen ad = fullScreenAdvert(world);
    if (!ad.showing) return false;
    if (ad.closable) tapAt(world, ad.close);
    return true;
}

float rawStickFor(float value) {
    float a = std::min(1.f, std::abs(value));
    if (a <= 0) return 0;
    return std::copysign(input::kStickDeadZone + a * (1 - input::kStickDeadZone), value);
}

// Runs first in each call that sends held input. It forgets the state without queuing any release
// events, and clearing tilted_ makes the next tilt go out even if it is unchanged.
bool HeldInputs::coveredByAdvert(World& world) {
    if (!fullScreenAdvert(world).showing) return false;
    std::fill(std::begin(keys_), std::end(keys_), 0);
    buttons_ = 0;
    std::fill(std::begin(axes_), std::end(axes_), 0.f);
    fingers_.clear();
    tilted_ = false;
    return true;
}

void HeldInputs::key(World& world, Key k, bool down) {
    if (coveredByAdvert(world)) return;
    auto i = static_cast<std::size_t>(k);
    // One bit per key across four 64-bit words: key 70 is bit 6 of word 1. The array has room for
    // 256 keys.
    std::uint64_t bit = std::uint64_t{1} << (i % 64);
    bool held = (keys_[i / 64] & bit) != 0;
    if (held == down) return;
    keys_[i / 64] ^= bit;
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    queue(world, e);
}

void HeldInputs::button(World& world, GamepadButton b, bool down) {
    if (coveredByAdvert(world)) return;
    std::uint32_t bit = 1u << static_cast<unsigned>(b);
    if (((buttons_ & bit) != 0) == down) return;
    buttons_ ^= bit;
    InputEvent e;
    e.type = down ? InputEvent::Type::GamepadButtonDown : InputEvent::Type::GamepadButtonUp;
    e.button = b;
    queue(world, e);
}

void HeldInputs::stick(World& world, GamepadAxis axis, float value) {
    if (coveredByAdvert(world)) return;
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    float raw = trigger ? std::clamp(value, 0.f, 1.f) : rawStickFor(value);
    // Holds the last value sent, not the last asked for, so a slow drift in tiny steps still goes
    // out once it adds up to 0.0001.
    float& last = axes_[static_cast<int>(axis)];
    if (std::abs(raw - last) < 1e-4f) return;
    last = raw;
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxisMotion;
    e.axis = axis;
    e.value = raw;
    queue(world, e);
}

void HeldInputs::tilt(World& world, glm::vec3 a) {
    if (coveredByAdvert(world)) return;
    // Without tilted_, a first reading equal to the starting value of tilt_ would not be sent.
    if (tilted_ && glm::length(a - tilt_) < 1e-5f) return;
    tilted_ = true;
    tilt_ = a;
    InputEvent e;
    e.type = InputEvent::Type::Accelerometer;
    e.ax = a.x;
    e.ay = a.y;
    e.az = a.z;
    queue(world, e);
}

void HeldInputs::hold(World& world, int finger, glm::vec2 at) {
    if (coveredByAdvert(world)) return;
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
    if (it == fingers_.end()) {
        fingers_.push_back({finger, at});
        pointer(world, InputEvent::Type::PointerDown, finger, at);
        return;
    }
    if (glm::length(it->at - at) < 0.01f) return;
    it->at = at;
    pointer(world, InputEvent::Type::PointerMove, finger, at);
}

void HeldInputs::lift(World& world, int finger) {
    if (coveredByAdvert(world)) return;
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
    if (it == fingers_.end()) return;
    // Lifts at the last point sent, which must be read before the erase below invalidates the
    // iterator.
    pointer(world, InputEvent::Type::PointerUp, finger, it->at);
    fingers_.erase(it);
}

bool HeldInputs::holding(int finger) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
}

void HeldInputs::releaseAll(World& world) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) key(world, static_cast<Key>(i), false);
    for (unsigned b = 0; b < static_cast<unsigned>(GamepadButton::Count); ++b) {
        button(world, static_cast<GamepadButton>(b), false);
    }
    // The finger loop after this ends because each lift either erases that finger or, under an
    // advert, clears the whole list.
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) stick(world, static_cast<GamepadAxis>(a), 0);
    while (!fingers_.empty()) lift(world, fingers_.back().id);
}

}  // namespace sky::bot
