#include "flight/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/input/input.h"
#include "app/physics/components.h"
#include "app/scenedata/registry.h"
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

glm::vec3 flat(glm::vec3 v) {
    v.y = 0;
    float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec3(0.f);
}

}  // namespace

void Autopilot::onStart() { phase_ = Phase::StartEngine; }

// Presses an on-screen control of the gameplay controller, as its button would.
void Autopilot::press(const char* operation) {
    if (auto* g = flight::level()) sky::data::callOperation(*g, operation);
}

float Autopilot::groundHeightBelow(const glm::vec3& p) const {
    sky::RaycastHit hit;
    auto* body = object().component<sky::Rigidbody>();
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
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), fwd);
    return std::atan2(glm::dot(to, right), glm::dot(to, fwd));
}

float Autopilot::speedThrottle(AeroplaneController& model, float speed, float base) const {
    return std::clamp(base + 0.04f * (speed - model.forwardSpeed()), 0.f, 1.f);
}

void Autopilot::apply(const Steer& s, AeroplaneController& model) {
    auto* in = world().service<sky::input::InputState>();
    if (!in) return;
    auto* tilt = object().component<TiltControl>();
    auto* stick = object().component<JoystickControl>();
    bool tiltMode = tilt && tilt->isActiveAndEnabled();
    float maxRoll = (tiltMode ? tilt->maxRollAngle : stick ? stick->maxRollAngle : 80.f) * kDeg;
    float maxPitch = (tiltMode ? tilt->maxPitchAngle : stick ? stick->maxPitchAngle : 80.f) * kDeg;
    float rollAxis = std::clamp(s.bank / maxRoll, -1.f, 1.f);
    // The adapters take pitch as the flight model's pitch angle, which grows nose down.
    float pitchAxis = std::clamp(-s.climb / maxPitch, -1.f, 1.f);
    if (tiltMode) {
        in->setAxis("Mouse X", rollAxis);
        in->setAxis("Mouse Y", pitchAxis);
        in->setAxis("Horizontal", 0);
        float rate = std::clamp((s.throttle - model.currentThrottle()) * 5.f, -1.f, 1.f);
        in->setAxis("Vertical", rate);
        flight::setThrottleBar((rate + 1) * 0.5f);
    } else {
        in->setAxis("Horizontal", rollAxis);
        in->setAxis("Vertical", pitchAxis);
        in->setButton("Fire1", model.currentThrottle() > s.throttle + 0.02f);
    }
    if (s.brake && !braking_) {
        braking_ = true;
        press("applyBrakes");
    }
}

Autopilot::Steer Autopilot::takeOff(AeroplaneController& model) {
    Steer s;
    s.throttle = 1;
    s.climb = model.forwardSpeed() < rotateSpeed ? 0.f : climbDegrees * kDeg;
    return s;
}

Autopilot::Steer Autopilot::course(AeroplaneController& model, const glm::vec3& target) {
    const glm::vec3 p = transform().position();
    Steer s;
    s.bank = std::clamp(1.5f * headingErrorTo(target), -maxBankDegrees * kDeg, maxBankDegrees * kDeg);
    float vy = object().component<sky::Rigidbody>()->velocity().y;
    float climb = 0.02f * (target.y - p.y) - 0.01f * vy;
    s.climb = std::clamp(climb, -8 * kDeg, climbDegrees * kDeg) + 0.15f * std::abs(s.bank);
    s.throttle = speedThrottle(model, cruiseSpeed, 0.6f);
    return s;
}

// Lines up with the zone's long axis, flies a straight final on a fixed glide path to a
// touchdown point just inside the zone, flares, and brakes once the wheels are down.
Autopilot::Steer Autopilot::approach(AeroplaneController& model, sky::SceneObject& zone) {
    const sky::Transform& zt = zone.transform();
    const glm::vec3 p = transform().position();
    if (!runwayChosen_) {
        runwayChosen_ = true;
        runwayDir_ = flat(zt.forward());
        if (glm::dot(zt.position() - p, runwayDir_) < 0) runwayDir_ = -runwayDir_;
    }
    float halfLength = 50;
    if (auto* c = zone.component<sky::Collider>()) {
        halfLength = 0.5f * c->size.z * std::abs(zt.lossyScale().z);
    }
    glm::vec3 touchdown = zt.position() - runwayDir_ * (halfLength * 0.6f);
    float ground = groundHeightBelow(touchdown);
    glm::vec3 rel = p - touchdown;
    float along = glm::dot(rel, runwayDir_);
    float height = p.y - groundHeightBelow(p) - restHeight_;
    float vy = object().component<sky::Rigidbody>()->velocity().y;

    Steer s;
    if (phase_ == Phase::Rollout || (phase_ == Phase::Flare && height < 0.5f && vy > -1.f)) {
        phase_ = Phase::Rollout;
        s.throttle = 0;
        s.brake = true;
        return s;
    }
    if (along > -finalLength - 60.f || phase_ == Phase::Flare) {
        onFinal_ = true;
    }
    glm::vec3 aim;
    float wantHeight;
    if (!onFinal_) {
        aim = touchdown - runwayDir_ * finalLength;
        wantHeight = finalLength * std::tan(glideDegrees * kDeg);
    } else {
        aim = touchdown + runwayDir_ * std::max(along + 250.f, 60.f);
        wantHeight = std::max(0.f, -along) * std::tan(glideDegrees * kDeg);
    }
    aim.y = ground + wantHeight;
    float bankLimit = (onFinal_ ? 20.f : maxBankDegrees) * kDeg;
    s.bank = std::clamp(1.5f * headingErrorTo(aim), -bankLimit, bankLimit);
    if (height < flareHeight && onFinal_) phase_ = Phase::Flare;
    if (phase_ == Phase::Flare) {
        s.throttle = 0;
        s.climb = 1.5f * kDeg;
        s.bank = 0;
        return s;
    }
    float glide = onFinal_ ? -glideDegrees * kDeg : 0.f;
    float climb = glide + 0.03f * (ground + wantHeight - (p.y - restHeight_)) - 0.01f * vy;
    s.climb = std::clamp(climb, -10 * kDeg, 8 * kDeg) + 0.15f * std::abs(s.bank);
    s.throttle = speedThrottle(model, onFinal_ ? approachSpeed : cruiseSpeed, 0.3f);
    float toTouchdown = glm::length(glm::vec2(rel.x, rel.z));
    if (gearRaised_ && toTouchdown < gearDownDistance) {
        gearRaised_ = false;
        press("toggleLandingGear");
    }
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
            restHeight_ = p.y - groundHeightBelow(p);
            press("startEngine");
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
            if (next && landing && next->compareTag("LevelComplete_Call")) {
                phase_ = Phase::Approach;
                zone_ = next;
                s = approach(*model, *next);
                break;
            }
            s = next ? course(*model, next->transform().position())
                     : course(*model, p + transform().forward() * 500.f);
            bool hasGear = object().component<LandingGear>() != nullptr;
            bool gearButton = g && g->landingGearButton && g->landingGearButton->activeInHierarchy();
            if (hasGear && gearButton && !gearRaised_ && height > gearUpHeight) {
                gearRaised_ = true;
                press("toggleLandingGear");
            }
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
            if (phase_ == Phase::Rollout && model->forwardSpeed() < 0.5f) phase_ = Phase::Stopped;
            break;
        case Phase::Stopped:
            s.throttle = 0;
            s.brake = true;
            break;
    }
    apply(s, *model);
}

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
