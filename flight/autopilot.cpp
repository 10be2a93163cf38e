/*
 * Flies a level by working the player's own inputs instead of calling the flight model's controls.
 * Each physics step, onFixedUpdate picks a phase, from engine start through take-off, course and
 * approach to a standstill, and the phase's method returns a Steer with the wanted bank, climb,
 * throttle and brake. apply turns that into tilt, stick, key and finger input for whichever
 * control mode is active. phase_ carries over between steps, and approach advances it itself.
 * Inputs in held_ stay pressed until changed or lifted.
 */
#include "flight/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/input/input.h"
#include "app/physics/components.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"
#include "core/bot_route.h"
#include "flight/aeroplane_controller.h"
#include "flight/joystick_control.h"
#include "flight/tilt_control.h"
#include "flight/flight_math.h"
#include "flight/landing_gear.h"
#include "flight/landing_rule.h"
#include "flight/level_link.h"
#include "gameplay/gameplay_controller.h"

namespace flight = sky::flight;

namespace {

constexpr float kDeg = 3.14159265f / 180.f;
// The two fingers need different ids, because the throttle bar and the brake button can be held at
// the same time.
constexpr int kThrottleFinger = 42;
constexpr int kBrakeFinger = 43;
constexpr double kTapInterval = 1.0;  // real seconds between taps on the same screen

// Projects onto the horizontal plane and normalises; a vector that is almost vertical gives zero
// instead of a division by a tiny length.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0;
    float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec3(0.f);
}

}  // namespace

void Autopilot::onStart() { phase_ = Phase::StartEngine; }

// Held fingers, keys and sticks would otherwise stay pressed after the bot is switched off.
void Autopilot::onDisabled() { held_.releaseAll(world()); }

void Autopilot::note(const std::string& key, sky::bot::Reach reach) {
    if (reach == sky::bot::Reach::Ok) {
        blocked_.clear();
        return;
    }
    std::string what = "the control " + sky::bot::routePath(world(), key) + " is " + sky::bot::describe(reach);
    if (reach == sky::bot::Reach::Covered) {
        what += " (" + sky::bot::topmostAt(world(), *sky::bot::routeObject(world(), key)) + ")";
    }
    // Callers may report the same obstacle on every step; comparing the text logs it once and
    // keeps blockedSince_ at the moment it first appeared.
    if (what != blocked_) {
        blocked_ = what;
        blockedSince_ = world().time().realTime;
        sky::log::info("autopilot: " + what);
    }
}

bool Autopilot::canReach(const char* key) {
    sky::bot::Reach r = sky::bot::reach(world(), sky::bot::routeObject(world(), key));
    note(key, r);
    return r == sky::bot::Reach::Ok;
}

// Taps an on-screen control like a finger, at most once per interval.
bool Autopilot::tapControl(const char* key) {
    double now = world().time().realTime;
    if (now < nextTap_) return false;
    sky::bot::Reach r = sky::bot::tap(world(), sky::bot::routeObject(world(), key));
    note(key, r);
    if (r != sky::bot::Reach::Ok) return false;
    // The timer moves on after a successful tap, so a blocked control is tried again on the next
    // call. The engine and gear buttons share this timer.
    nextTap_ = now + kTapInterval;
    return true;
}

// Taps the gear button until the gear is where the bot wants it, as a player watches the
// wheels; a tap that changes nothing is logged, since a player would notice it too.
void Autopilot::setGear(bool raised) {
    auto* gear = object().component<LandingGear>();
    if (!gear) return;
    // A change of the wanted position starts a fresh count, giving each request up to four taps.
    if (raised != gearRaised_) {
        gearRaised_ = raised;
        gearTaps_ = 0;
    }
    bool isRaised = gear->state == LandingGear::GearState::Raised;
    if (isRaised == raised || gearTaps_ >= 4) return;
    if (!sky::bot::routeShown(world(), "gearButton")) return;  // no gear button with this aeroplane
    // After the first tap the gear gets the tap interval to respond before it is judged unchanged
    // and the warning is logged.
    if (gearTaps_ > 0 && world().time().realTime < nextTap_) return;
    if (gearTaps_ > 0) {
        sky::log::warn(std::string("autopilot: a tap on the gear button left the gear ") +
                       (isRaised ? "raised" : "lowered"));
    }
    // Failed taps aren't counted, so a covered button doesn't use up the four attempts.
    if (tapControl("gearButton")) ++gearTaps_;
}

// Holds a finger on the throttle bar's handle and moves it so the handle sits at the value.
void Autopilot::dragThrottle(float value) {
    auto* ui = world().service<sky::ui::UiSystem>();
    sky::SceneObject* bar = sky::bot::routeObject(world(), "throttleBar");
    auto* scrollbar = bar ? bar->component<sky::ui::Scrollbar>() : nullptr;
    sky::SceneObject* handle = scrollbar ? scrollbar->handleRect.get() : nullptr;
    if (!ui || !handle || !handle->parent()) return;
    if (!held_.holding(kThrottleFinger)) {
        if (!canReach("throttleBar")) return;
        // The first call just puts the finger on the handle's centre; moving it starts with the
        // next call, so the drag begins on the handle.
        held_.hold(world(), kThrottleFinger, ui->screenRect(*handle).centre());
        return;
    }
    // The handle's centre follows the finger: put the finger where the centre belongs.
    sky::ui::UiRect track = ui->screenRect(*handle->parent());
    sky::ui::UiRect knob = ui->screenRect(*handle);
    using D = sky::ui::Direction;
    bool vertical = scrollbar->direction == D::BottomToTop || scrollbar->direction == D::TopToBottom;
    float len = vertical ? track.h : track.w;
    float size = vertical ? knob.h : knob.w;
    // The handle's centre can travel the track length less the handle's own size. For a track of
    // 200 and a handle of 40, value 0.5 gives 0.5 * 160 + 20 = 100, the middle, and value 1 gives
    // 180, with the handle flush against the end.
    float along = std::clamp(value, 0.f, 1.f) * (len - size) + size / 2;
    glm::vec2 at = track.centre();
    switch (scrollbar->direction) {
        case D::LeftToRight: at.x = track.x + along; break;
        case D::RightToLeft: at.x = track.x + track.w - along; break;
        // Screen y grows downwards, so a bar that fills upwards measures from the track's lower
        // edge.
        case D::BottomToTop: at.y = track.y + track.h - along; break;
        case D::TopToBottom: at.y = track.y + along; break;
    }
    held_.hold(world(), kThrottleFinger, at);
}

// The brake button is held: a finger stays on it.
void Autopilot::holdBrake(bool on) {
    if (!on) {
        held_.lift(world(), kBrakeFinger);
        return;
    }
    // A finger already on the button is left there; reachability matters just for putting it down.
    if (held_.holding(kBrakeFinger) || !canReach("brakeButton")) return;
    sky::SceneObject* button = sky::bot::routeObject(world(), "brakeButton");
    held_.hold(world(), kBrakeFinger, sky::bot::centreOf(world(), *button));
}

float Autopilot::groundHeightBelow(const glm::vec3& p) const {
    sky::RaycastHit hit;
    auto* body = object().component<sky::Rigidbody>();
    // The ray starts one unit above the point so that a point lying on the ground still hits it,
    // and the result adds that unit back: at height 10 with a hit distance of 4, the ground is at
    // 7. With no hit the ground counts as height 0.
    if (sky::raycast(world(), p + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), flight::kUnlimited, hit, body)) {
        return p.y + 1 - hit.distance;
    }
    return 0;
}

// Signed angle in radians from the aeroplane's flat heading to a point; positive: to the right.
float Autopilot::headingErrorTo(const glm::vec3& point) const {
    const sky::Transform& t = transform();
    glm::vec3 to = flat(point - t.position());
    glm::vec3 fwd = flat(t.forward());
    // Up cross forward gives the right-hand side here: heading along +Z, right is +X. A point
    // straight above or below flattens to zero and yields an error of 0.
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), fwd);
    return std::atan2(glm::dot(to, right), glm::dot(to, fwd));
}

float Autopilot::speedThrottle(AeroplaneController& model, float speed, float base) const {
    // Proportional control around a base setting: with base 0.6, flying 5 too slow gives 0.8 and 5
    // too fast gives 0.4.
    return std::clamp(base + 0.04f * (speed - model.forwardSpeed()), 0.f, 1.f);
}

void Autopilot::apply(const Steer& s, AeroplaneController& model) {
    auto* tilt = object().component<TiltControl>();
    auto* stick = object().component<JoystickControl>();
    bool tiltMode = tilt && tilt->isActiveAndEnabled();
    // The axes are fractions of the active adapter's limits, so the same limits must be divided
    // out: a bank of 40 degrees with a limit of 80 becomes 0.5.
    float maxRoll = (tiltMode ? tilt->maxRollAngle : stick ? stick->maxRollAngle : 80.f) * kDeg;
    float maxPitch = (tiltMode ? tilt->maxPitchAngle : stick ? stick->maxPitchAngle : 80.f) * kDeg;
    float rollAxis = std::clamp(s.bank / maxRoll, -1.f, 1.f);
    // The adapters take pitch as the flight model's pitch angle, which grows nose down.
    float pitchAxis = std::clamp(-s.climb / maxPitch, -1.f, 1.f);
    if (tiltMode) {
        // The device is tilted so that the tilt control reads the wanted axes.
        const auto* axes = world().findComponent<sky::ui::TiltAxes>();
        float gain = axes && axes->gain > 0 ? axes->gain : 1.f;
        // Dividing by the gain cancels the one the tilt axes apply. The 0.7 limits keep x * x + y
        // * y at 0.98 or less, which leaves room for the z part that makes the vector unit length.
        float x = std::clamp(rollAxis / gain, -0.7f, 0.7f);
        float y = std::clamp(pitchAxis / gain, -0.7f, 0.7f);
        held_.tilt(world(), {x, y, -std::sqrt(std::max(0.f, 1 - x * x - y * y))});
        // The stick is centred so that a deflection held from joystick mode doesn't linger.
        held_.stick(world(), sky::GamepadAxis::LeftX, 0);
        held_.stick(world(), sky::GamepadAxis::LeftY, 0);
        // The bar sets the throttle's rate of change: above the middle it opens.
        float rate = std::clamp((s.throttle - model.currentThrottle()) * 5.f, -1.f, 1.f);
        // Maps the rate from -1..1 to the bar's 0..1, with 0.5 as no change. Wanting 0.6 at a
        // current 0.5 gives a rate of 0.5 and a bar position of 0.75; a gap of 0.2 already asks
        // for the full rate.
        dragThrottle((rate + 1) * 0.5f);
        holdBrake(s.brake);
    } else {
        // Joystick mode: the stick banks and pitches (its y reads up when pushed away); the
        // brake key held runs the throttle down.
        held_.lift(world(), kThrottleFinger);
        held_.stick(world(), sky::GamepadAxis::LeftX, rollAxis);
        held_.stick(world(), sky::GamepadAxis::LeftY, -pitchAxis);
        // The margin of 0.02 keeps the key from being pressed for tiny overshoots.
        held_.key(world(), sky::Key::LeftCtrl, model.currentThrottle() > s.throttle + 0.02f);
        holdBrake(s.brake);
    }
}

Autopilot::Steer Autopilot::takeOff(AeroplaneController& model) {
    Steer s;
    s.throttle = 1;
    // The aeroplane stays level until it has rotateSpeed, then asks for the full climb angle.
    s.climb = model.forwardSpeed() < rotateSpeed ? 0.f : climbDegrees * kDeg;
    return s;
}

Autopilot::Steer Autopilot::course(AeroplaneController& model, const glm::vec3& target) {
    const glm::vec3 p = transform().position();
    Steer s;
    // Bank is 1.5 times the heading error: 10 degrees off course asks for 15 degrees of bank,
    // within the limit.
    s.bank = std::clamp(1.5f * headingErrorTo(target), -maxBankDegrees * kDeg, maxBankDegrees * kDeg);
    float vy = object().component<sky::Rigidbody>()->velocity().y;
    // Height error sets the climb angle in radians, and the vertical speed term damps overshoot. A
    // target 5 higher with no vertical speed gives 0.1, about 5.7 degrees.
    float climb = 0.02f * (target.y - p.y) - 0.01f * vy;
    // The extra nose-up for turning is added after the clamp, so it isn't lost at the climb limit:
    // 20 degrees of bank adds 3 degrees.
    s.climb = std::clamp(climb, -8 * kDeg, climbDegrees * kDeg) + 0.15f * std::abs(s.bank);
    s.throttle = speedThrottle(model, cruiseSpeed, 0.6f);
    return s;
}

// Lines up with the zone's long axis, flies a straight final on a fixed glide path to a
// touchdown point just inside the zone, flares, and brakes once the wheels are down.
Autopilot::Steer Autopilot::approach(AeroplaneController& model, sky::SceneObject& zone) {
    const sky::Transform& zt = zone.transform();
    const glm::vec3 p = transform().position();
    // The landing direction is picked once, so that the zone's centre lies ahead. Choosing it
    // again on each step would reverse it when the aeroplane passes the centre.
    if (!runwayChosen_) {
        runwayChosen_ = true;
        runwayDir_ = flat(zt.forward());
        if (glm::dot(zt.position() - p, runwayDir_) < 0) runwayDir_ = -runwayDir_;
    }
    float halfLength = 50;
    if (auto* c = zone.component<sky::Collider>()) {
        halfLength = 0.5f * c->size.z * std::abs(zt.lossyScale().z);
    }
    // The point lies 60% of the half length before the centre: with a half length of 50 it is 30
    // before the centre and 20 inside the near end.
    glm::vec3 touchdown = zt.position() - runwayDir_ * (halfLength * 0.6f);
    float ground = groundHeightBelow(touchdown);
    glm::vec3 rel = p - touchdown;
    // Distance along the runway, negative before the touchdown point and positive past it.
    float along = glm::dot(rel, runwayDir_);
    // Subtracting the height measured at rest makes this the height of the wheels above the
    // ground, about 0 when standing.
    float height = p.y - groundHeightBelow(p) - restHeight_;
    float vy = object().component<sky::Rigidbody>()->velocity().y;

    Steer s;
    // Rollout needs both low height and a sink rate under 1, so a hard descent through the last
    // half unit doesn't cut the flare short. Once entered, it is kept.
    if (phase_ == Phase::Rollout || (phase_ == Phase::Flare && height < 0.5f && vy > -1.f)) {
        phase_ = Phase::Rollout;
        s.throttle = 0;
        s.brake = true;
        return s;
    }
    // The switch to final comes 60 units before its starting point, so that point needn't be hit
    // exactly, and it latches so the aim doesn't jump back.
    if (along > -finalLength - 60.f || phase_ == Phase::Flare) {
        onFinal_ = true;
    }
    glm::vec3 aim;
    float wantHeight;
    if (!onFinal_) {
        aim = touchdown - runwayDir_ * finalLength;
        wantHeight = finalLength * std::tan(glideDegrees * kDeg);
    } else {
        // The aim slides along the centreline to stay ahead of the aeroplane. At along = -400 it
        // lies 60 past touchdown; at -100 it lies 150 past, which is 250 ahead.
        aim = touchdown + runwayDir_ * std::max(along + 250.f, 60.f);
        // The wanted height falls linearly to 0 at touchdown: with a glide of 3 degrees, 200 units
        // out means about 10.5 above the ground.
        wantHeight = std::max(0.f, -along) * std::tan(glideDegrees * kDeg);
    }
    aim.y = ground + wantHeight;
    float bankLimit = (onFinal_ ? 20.f : maxBankDegrees) * kDeg;
    s.bank = std::clamp(1.5f * headingErrorTo(aim), -bankLimit, bankLimit);
    // phase_ is stored before the test below, so the flare's idle throttle, level wings and slight
    // nose-up begin in this same step. The next step checks for rollout.
    if (height < flareHeight && onFinal_) phase_ = Phase::Flare;
    if (phase_ == Phase::Flare) {
        s.throttle = 0;
        s.climb = 1.5f * kDeg;
        s.bank = 0;
        return s;
    }
    float glide = onFinal_ ? -glideDegrees * kDeg : 0.f;
    // The glide angle is the baseline, and the height error corrects it: being 2 below the path
    // adds 0.06 radians, about 3.4 degrees.
    float climb = glide + 0.03f * (ground + wantHeight - (p.y - restHeight_)) - 0.01f * vy;
    s.climb = std::clamp(climb, -10 * kDeg, 8 * kDeg) + 0.15f * std::abs(s.bank);
    s.throttle = speedThrottle(model, onFinal_ ? approachSpeed : cruiseSpeed, 0.3f);
    float toTouchdown = glm::length(glm::vec2(rel.x, rel.z));
    // This runs on each step within range, which lets setGear retry. The flare returns earlier, so
    // the gear has to be down before then.
    if (toTouchdown < gearDownDistance) setGear(false);
    return s;
}

void Autopilot::onFixedUpdate() {
    auto* model = object().component<AeroplaneController>();
    if (!model || !model->body()) return;
    const glm::vec3 p = transform().position();
    float height = p.y - groundHeightBelow(p) - restHeight_;
    Steer s;
    switch (phase_) {
        case Phase::StartEngine:
            // START ENGINE is tapped until the running engine's controls come up; a level
            // that starts the engine by itself shows them without a tap.
            restHeight_ = p.y - groundHeightBelow(p);
            // restHeight_ is refreshed on each waiting step, so the last value taken on the ground
            // serves the later height checks. While waiting, the return skips apply and nothing is
            // steered.
            if (!sky::bot::routeShown(world(), "engineRunning")) {
                tapControl("startEngine");
                return;
            }
            blocked_.clear();
            phase_ = Phase::TakeOff;
            s.throttle = 1;
            break;
        case Phase::TakeOff:
            s = takeOff(*model);
            if (height > 15) phase_ = Phase::Course;
            break;
        case Phase::Course: {
            auto* g = flight::level();
            sky::SceneObject* next = g ? g->nextCheckpoint.get() : nullptr;
            auto* handler = object().component<LandingRule>();
            bool landing = handler && handler->requiresLanding;
            // The last checkpoint becomes a landing zone just when the landing rule asks for one;
            // otherwise it is flown through like the others. zone_ remembers it, so the approach
            // no longer depends on nextCheckpoint.
            if (next && landing && next->compareTag("LevelComplete_Call")) {
                phase_ = Phase::Approach;
                zone_ = next;
                s = approach(*model, *next);
                break;
            }
            // Without a checkpoint the target is a point 500 ahead of the nose, which holds the
            // present heading.
            s = next ? course(*model, next->transform().position())
                     : course(*model, p + transform().forward() * 500.f);
            if (height > gearUpHeight) setGear(true);
            break;
        }
        case Phase::Approach:
        case Phase::Flare:
        case Phase::Rollout:
            if (!zone_) {
                phase_ = Phase::Course;
                break;
            }
            s = approach(*model, *zone_);
            // approach may have entered Rollout in this very step, so the speed is tested after
            // it. Stopped has no way out in this switch: it keeps the throttle closed and the
            // brake held.
            if (phase_ == Phase::Rollout && model->forwardSpeed() < 0.5f) phase_ = Phase::Stopped;
            break;
        case Phase::Stopped:
            s.throttle = 0;
            s.brake = true;
            break;
    }
    apply(s, *model);
}

// The tuning values are registered; the phase, the runway choice and the tap counters are run-time
// state and aren't.
SKY_REGISTER_COMPONENT(Autopilot, [](sky::data::TypeBuilder<Autopilot>& t) {
    t.field("cruiseSpeed", &Autopilot::cruiseSpeed);
    t.field("rotateSpeed", &Autopilot::rotateSpeed);
    t.field("approachSpeed", &Autopilot::approachSpeed);
    t.field("maxBankDegrees", &Autopilot::maxBankDegrees);
    t.field("climbDegrees", &Autopilot::climbDegrees);
    t.field("glideDegrees", &Autopilot::glideDegrees);
    t.field("finalLength", &Autopilot::finalLength);
    t.field("flareHeight", &Autopilot::flareHeight);
    t.field("gearDownDistance", &Autopilot::gearDownDistance);
    t.field("gearUpHeight", &Autopilot::gearUpHeight);
});
