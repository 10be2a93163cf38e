/*
 * Turns four control inputs into drag, force and torque on a rigid body, one physics step at a
 * time. onStart finds the body, measures the gear and then settles the aeroplane, in that order,
 * because settling needs the other two results. The stages of move also depend on their order: the
 * angles feed autoLevel, forwardSpeed_ feeds the drag, and calculateAerodynamicEffect sets
 * aeroFactor_ and turns the body before lift and torque use them.
 */
#include "flight/aeroplane_controller.h"

#include <algorithm>
#include <cmath>

#include "app/scenedata/registry.h"
#include "flight/flight_math.h"

using sky::flight::lookRotation;

void AeroplaneController::onStart() {
    throttleInput_ = 0;
    findBody();
    measureGearDrop();
    settleOnGround();
    // The wheels of a rig would get a small motor torque here so the aeroplane rolls freely;
    // our aeroplanes stand on their gear colliders and need none.
}

void AeroplaneController::findBody() {
    // The original drags must be read once only. calculateDrag overwrites them on the body every
    // step, so a second reading would take an already raised drag as the base.
    if (body_) return;
    body_ = object().component<sky::Rigidbody>();
    if (!body_) {
        sky::log::error("AeroplaneController on '" + object().name() + "' has no Rigidbody");
        return;
    }
    originalDrag_ = body_->drag;
    originalAngularDrag_ = body_->angularDrag;
}

void AeroplaneController::move(float rollInput, float pitchInput, float yawInput,
                               float throttleInput, bool /*airBrakes*/) {
    findBody();
    if (!body_) return;
    rollInput_ = rollInput;
    // The offset comes off before clamping: with 0.2, an input of 1 becomes 0.8 and -1 becomes
    // -1.2, then -1. Pitch levelling starts only when the result is exactly 0, so when the input
    // equals the offset.
    pitchInput_ = pitchInput - tiltCalibration;
    yawInput_ = yawInput;
    throttleInput_ = throttleInput;
    clampInputs();
    calculateRollAndPitchAngles();
    autoLevel();
    calculateForwardSpeed();
    calculateDoubleSpeed();
    controlThrottle();
    calculateDrag();
    calculateAerodynamicEffect();
    calculateLinearForces();
    calculateTorque();
    calculateAltitude();
}

void AeroplaneController::clampInputs() {
    rollInput_ = std::clamp(rollInput_, -1.f, 1.f);
    pitchInput_ = std::clamp(pitchInput_, -1.f, 1.f);
    yawInput_ = std::clamp(yawInput_, -1.f, 1.f);
    throttleInput_ = std::clamp(throttleInput_, -1.f, 1.f);
}

void AeroplaneController::calculateRollAndPitchAngles() {
    const sky::Transform& t = transform();
    glm::vec3 flatForward = t.forward();
    flatForward.y = 0;
    // The heading is undefined here and normalising would divide by zero, so the previous angles
    // stay in force.
    if (glm::dot(flatForward, flatForward) <= 0) return;  // nose straight up or down
    flatForward = glm::normalize(flatForward);
    glm::vec3 localFlatForward = t.inverseTransformDirection(flatForward);
    // The level heading is seen from the aeroplane's own frame, so the sign is reversed: nose up
    // 30 degrees gives about -0.52 radians. Likewise rollAngle_ is positive with the right wing
    // low.
    pitchAngle_ = std::atan2(localFlatForward.y, localFlatForward.z);
    glm::vec3 flatRight = glm::cross(glm::vec3(0, 1, 0), flatForward);
    glm::vec3 localFlatRight = t.inverseTransformDirection(flatRight);
    rollAngle_ = std::atan2(localFlatRight.y, localFlatRight.x);
}

void AeroplaneController::autoLevel() {
    bankedTurnAmount_ = std::sin(rollAngle_);
    // Levelling replaces an input of exactly 0 after clampInputs has run, so these commands are
    // not clamped again.
    if (rollInput_ == 0.f) rollInput_ = -rollAngle_ * autoRollLevel;
    if (pitchInput_ == 0.f) {
        pitchInput_ = -pitchAngle_ * autoPitchLevel;
        // Negative pitch input raises the nose. Squaring makes left and right banks equal: at 30
        // degrees the sine is 0.5, giving 0.25 * 0.5 = 0.125 of nose-up command.
        pitchInput_ -= std::abs(bankedTurnAmount_ * bankedTurnAmount_ * autoTurnPitch);
    }
}

void AeroplaneController::calculateForwardSpeed() {
    glm::vec3 localVelocity = transform().inverseTransformDirection(body_->velocity());
    forwardSpeed_ = std::max(0.f, localVelocity.z);
}

void AeroplaneController::calculateDoubleSpeed() {
    glm::vec3 localVelocity = transform().inverseTransformDirection(body_->velocity());
    doubleSpeed_ = 2 * std::max(0.f, localVelocity.z);
}

void AeroplaneController::controlThrottle() {
    // Overrides the pilot's input. At the default rate the throttle falls by 0.15 a second, so
    // full throttle takes nearly 7 seconds to reach 0.
    if (immobilized_) throttleInput_ = -0.5f;
    float dt = static_cast<float>(sky::Time::kFixedStep);
    // Each call counts as one fixed step, so move must run once per physics step. Full input at
    // the default rate adds 0.3 a second and passes 0.2 after about two thirds of a second.
    throttle_ = std::clamp(throttle_ + throttleInput_ * dt * throttleChangeSpeed, 0.f, 1.f);
    enginePower_ = throttle_ * maxEnginePower;
    sky::log::info(sky::flight::formatFloat(throttleInput_));
    if (throttle_ > 0.2f) {
        sky::log::info("kinematic off");
        // Releases the body from its held start. Nothing in this class makes it kinematic again
        // when the throttle drops.
        body_->setKinematic(false);
    }
}

void AeroplaneController::calculateDrag() {
    // Built from the original drag each step so it cannot accumulate. With a base of 0.1 and speed
    // 100, the default factor gives 0.2, or 0.6 while braking.
    float extraDrag = glm::length(body_->velocity()) * dragIncreaseFactor;
    body_->drag = airBrakes_ ? (originalDrag_ + extraDrag) * airBrakesEffect
                                    : originalDrag_ + extraDrag;
    body_->angularDrag = originalAngularDrag_ * forwardSpeed_;
}

void AeroplaneController::calculateAerodynamicEffect() {
    glm::vec3 velocity = body_->velocity();
    float speed = glm::length(velocity);
    // Avoids dividing by zero at rest. aeroFactor_ keeps its old value, which does no harm because
    // lift and torque are also multiplied by a forward speed of 0.
    if (speed <= 0) return;
    const sky::Transform& t = transform();
    glm::vec3 nose = t.forward();
    float alignment = glm::dot(nose, velocity / speed);
    // Falls quickly as the aeroplane slips: 60 degrees between nose and motion gives 0.5, squared
    // to 0.25.
    aeroFactor_ = alignment * alignment;
    float dt = static_cast<float>(sky::Time::kFixedStep);
    float pull = std::clamp(forwardSpeed_ * aeroFactor_ * aerodynamicEffect * dt, 0.f, 1.f);
    // Bends the motion towards the nose; the clamp on pull stops it overshooting at high speed.
    glm::vec3 newVelocity = glm::mix(velocity, nose * forwardSpeed_, pull);
    body_->setVelocity(newVelocity);
    if (glm::dot(newVelocity, newVelocity) > 0) {
        float turn = std::clamp(aerodynamicEffect * dt, 0.f, 1.f);
        glm::quat target = lookRotation(newVelocity, t.up());
        glm::quat rotation = glm::slerp(t.rotation(), target, turn);
        // The position is passed back unchanged; only the rotation moves, turning the nose a
        // little towards the new motion.
        body_->teleport(t.position(), rotation);
    }
}

void AeroplaneController::calculateLinearForces() {
    const sky::Transform& t = transform();
    glm::vec3 forces = enginePower_ * t.forward();
    glm::vec3 liftDirection = glm::cross(body_->velocity(), t.right());
    float liftLength = glm::length(liftDirection);
    // Lift has no direction when the aeroplane is still or moving exactly along its wing, so a
    // zero vector stands in for a division by zero.
    liftDirection = liftLength > 0 ? liftDirection / liftLength : glm::vec3(0.f);
    // Falls in a straight line from 1 at rest to 0 at zeroLiftSpeed. With the defaults, speed 150
    // gives 0.5, and lift is 150 * 150 * 0.002 * 0.5 = 22.5 when fully aligned.
    float zeroLiftFactor =
        std::clamp((forwardSpeed_ - zeroLiftSpeed) / (0.f - zeroLiftSpeed), 0.f, 1.f);
    float liftPower = forwardSpeed_ * forwardSpeed_ * lift * zeroLiftFactor * aeroFactor_;
    forces += liftPower * liftDirection;
    body_->addForce(forces);
}

void AeroplaneController::calculateTorque() {
    const sky::Transform& t = transform();
    glm::vec3 torque = pitchInput_ * pitchEffect * t.right();
    torque += yawInput_ * yawEffect * t.up();
    torque += -rollInput_ * rollEffect * t.forward();
    torque += bankedTurnAmount_ * bankedTurnEffect * t.up();
    // Scaling by speed and alignment leaves the controls without effect at rest and weak in a
    // sideways slide.
    body_->addTorque(torque * forwardSpeed_ * aeroFactor_);
}

void AeroplaneController::measureGearDrop() {
    // The lowest solid point (the bottom of the wheels) below the aeroplane's origin, in its
    // own frame, so the reading is the height of the wheels and not of the origin.
    std::vector<sky::Collider*> colliders;
    object().collectComponentsInChildren<sky::Collider>(colliders);
    // Starting at the origin keeps gearDrop_ from going negative. A sphere centred 1.2 below with
    // radius 0.3 gives 1.5.
    float lowest = 0;
    for (const sky::Collider* c : colliders) {
        if (c->isTrigger) continue;
        const glm::vec3 centre = transform().inverseTransformPoint(c->transform().transformPoint(c->center));
        float reach = 0;
        if (c->shape == "sphere") reach = c->radius;
        else if (c->shape == "capsule") reach = 0.5f * c->height;
        else if (c->shape == "box") reach = 0.5f * c->size.y;
        lowest = std::min(lowest, centre.y - reach);
    }
    gearDrop_ = -lowest;
}

void AeroplaneController::settleOnGround() {
    // A start point stands high enough for the tallest gear; an aeroplane held there lowers
    // itself until its own wheels rest on the ground, so it does not hover (with its shadow
    // apart from it) and drop when it is let go.
    if (!body_ || !body_->kinematic()) return;
    const glm::vec3 origin = transform().position();
    sky::RaycastHit hit;
    if (!sky::raycast(world(), origin, glm::vec3(0, -1, 0), kSettleReach, hit, body_.get())) return;
    const float lower = hit.distance - gearDrop_;
    // Only ever lowers: an origin 4 above the ground with a gear drop of 1.5 moves down 2.5, while
    // wheels already at or below the ground stay put.
    if (lower <= 0.f) return;
    transform().setPosition(origin - glm::vec3(0, lower, 0));
}

void AeroplaneController::calculateAltitude() {
    // Straight down from the origin; the aeroplane's own colliders are not ground.
    const glm::vec3 origin = transform().position();
    sky::RaycastHit hit;
    // With nothing below, height is taken from world y 0.
    const float aboveGround = sky::raycast(world(), origin, glm::vec3(0, -1, 0), sky::flight::kUnlimited, hit,
                                           body_.get())
                                  ? hit.distance
                                  : origin.y;
    altitude_ = std::max(aboveGround - gearDrop_, 0.f);
}

void AeroplaneController::setAirBrakes(bool temp) { airBrakes_ = temp; }
void AeroplaneController::setTiltCalibration(float temp) { tiltCalibration = temp; }
void AeroplaneController::setMaxEnginePower(float temp) { maxEnginePower = temp; }
// Takes effect at the next move, and no method here clears it.
void AeroplaneController::immobilize() { immobilized_ = true; }

// Only tuning values are registered as fields; the running flight state is not.
SKY_REGISTER_COMPONENT(AeroplaneController, [](sky::data::TypeBuilder<AeroplaneController>& t) {
    using A = AeroplaneController;
    t.field("maxEnginePower", &A::maxEnginePower);
    t.field("lift", &A::lift);
    t.field("zeroLiftSpeed", &A::zeroLiftSpeed);
    t.field("rollEffect", &A::rollEffect);
    t.field("pitchEffect", &A::pitchEffect);
    t.field("yawEffect", &A::yawEffect);
    t.field("bankedTurnEffect", &A::bankedTurnEffect);
    t.field("aerodynamicEffect", &A::aerodynamicEffect);
    t.field("autoTurnPitch", &A::autoTurnPitch);
    t.field("autoRollLevel", &A::autoRollLevel);
    t.field("autoPitchLevel", &A::autoPitchLevel);
    t.field("airBrakesEffect", &A::airBrakesEffect);
    t.field("throttleChangeSpeed", &A::throttleChangeSpeed);
    t.field("dragIncreaseFactor", &A::dragIncreaseFactor);
    t.field("tiltCalibration", &A::tiltCalibration);
    t.op("setAirBrakes", &A::setAirBrakes);
    t.op("setTiltCalibration", &A::setTiltCalibration);
    t.op("setMaxEnginePower", &A::setMaxEnginePower);
    t.op("immobilize", &A::immobilize);
});
