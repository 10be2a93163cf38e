// The rig: chassis and wheels, the driver's inputs turned into torques and steering, the
// trailer hitch, freezing and respawning.
#include <cmath>

#include "app/engine/log.h"
#include "app/packages/vehicle/vehicle.h"

namespace sky::vehicle {

namespace {

constexpr float kGravity = 9.81f;
// Below this speed a throttle against the direction of travel drives instead of braking.
constexpr float kDirectionChangeSpeed = 0.8f;

const glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// Mount height that puts the wheel centres at their radius above the ground when the
// suspension carries its share of the weight, so the body origin sits on the ground.
float mountHeight(const WheelSetup& w, float loadPerWheel) {
    // The car rests 1300 * 9.81 / 4 = 3188 N on each wheel, which sags 3188 / 28000 = 0.114 m and
    // gives a mount height of 0.33 + 0.25 - 0.114 = 0.466 m. The cap leaves a tenth of the rest
    // length when the load is too much for the spring.
    float sag = glm::min(loadPerWheel / w.springStiffness, 0.9f * w.suspensionRestLength);
    return w.radius + w.suspensionRestLength - sag;
}

phys::WheelDef wheelDef(phys::BodyId body, const WheelSetup& w, glm::vec3 position,
                        float loadPerWheel) {
    phys::WheelDef d;
    d.body = body;
    d.position = position;
    d.radius = w.radius;
    d.suspensionRestLength = w.suspensionRestLength;
    d.suspensionTravel = w.suspensionRestLength;
    d.springStiffness = w.springStiffness;
    d.damperCompression = w.damperCompression;
    d.damperRelaxation = w.damperRelaxation;
    // Limits the spring to six times the resting load, about 19.1 kN per wheel of the car, however
    // hard the landing.
    d.maxSuspensionForce = 6.0f * loadPerWheel;
    d.grip = w.grip;
    d.rollInfluence = w.rollInfluence;
    return d;
}

// Share of the engine's torque left at a fraction of top speed: full from rest, none at top.
float torqueCurve(float speedFraction) {
    // Rolling against the drive direction gives a negative fraction and so full torque; overspeed
    // gives zero, not a reversed torque. Half of top speed leaves 0.75.
    float x = glm::clamp(speedFraction, 0.0f, 1.0f);
    return 1.0f - x * x;
}

phys::BodyId createChassis(phys::World& world, float mass, float linearDrag, float angularDrag,
                           glm::vec3 com, std::uint64_t userData, const Pose& pose) {
    phys::BodyDef body;
    body.mass = mass;
    body.linearDrag = linearDrag;
    body.angularDrag = angularDrag;
    body.centerOfMass = com;
    body.position = pose.position;
    body.rotation = pose.rotation;
    body.allowSleep = false;  // the wheels must answer the throttle at once
    body.material.friction = 0.5f;
    body.userData = userData;
    return world.createBody(body);
}

phys::ColliderId createBox(phys::World& world, phys::BodyId body, glm::vec3 half,
                           glm::vec3 centre, std::uint64_t userData) {
    phys::ColliderDef box;
    box.shape = phys::ShapeType::Box;
    box.halfExtents = half;
    box.body = body;
    box.position = centre;
    box.userData = userData;
    return world.createCollider(box);
}

}  // namespace

VehicleRig::VehicleRig(phys::World& world, const VehicleDef& def, const Pose& pose)
    : world_(world), def_(def) {
    body_ = createChassis(world, def.mass, def.linearDrag, def.angularDrag, def.centerOfMass,
                          def.userData, pose);
    // The object lives on without a body, so update, speed, the pose getters, setFrozen and
    // teleport test for a null body before they touch the world.
    if (body_.isNull()) {
        log::error("vehicle: the chassis definition was refused; the vehicle has no body");
        return;
    }
    if (def.chassisCollider) {
        chassis_ = createBox(world, body_, def.chassisHalfExtents, def.chassisCenter,
                             def.userData);
    }
    const WheelSetup& w = def.wheels;
    float load = def.mass * kGravity / 4.0f;
    float y = mountHeight(w, load);
    float x = 0.5f * w.trackWidth;
    // The order is relied on elsewhere: applyDrive steers wheels 0 and 1 as left and right and
    // puts the handbrake on 2 and 3.
    const glm::vec3 mounts[4] = {{-x, y, w.frontAxleZ}, {x, y, w.frontAxleZ},
                                 {-x, y, w.rearAxleZ}, {x, y, w.rearAxleZ}};
    for (std::size_t i = 0; i < 4; ++i) {
        wheels_[i] = world.createWheel(wheelDef(body_, w, mounts[i], load));
    }
}

// Both bodies are removed through world_, which is a reference, so the world must outlive the rig.
VehicleRig::~VehicleRig() {
    detachTrailer();
    if (world_.isValid(body_)) world_.destroyBody(body_);
}

bool VehicleRig::attachTrailer(const TrailerDef& def) {
    if (trailer_ || body_.isNull()) {
        log::error("vehicle: a trailer can only be attached once to a vehicle with a body");
        return false;
    }
    Trailer t;
    t.def = def;
    // Created at the vehicle's own pose, overlapping it, until placeTrailer moves it back before
    // this call returns.
    t.body = createChassis(world_, def.mass, def.linearDrag, def.angularDrag, def.centerOfMass,
                           def.userData, chassisPose());
    if (t.body.isNull()) return false;
    t.collider = createBox(world_, t.body, def.chassisHalfExtents, def.chassisCenter,
                           def.userData);
    // The axle carries what the hitch does not: the lever of the centre of mass about it.
    float lever = def.hitchOnTrailer.z - def.wheels.rearAxleZ;
    // For the camper the lever is 3.6 + 0.2 = 3.8 m and the share (3.6 - 0.15) / 3.8 = 0.91, so
    // each wheel carries about 4008 N. An axle level with the hitch or ahead of it is given the
    // whole weight, which also avoids dividing by zero.
    float share = lever > 0.0f ? (def.hitchOnTrailer.z - def.centerOfMass.z) / lever : 1.0f;
    float load = def.mass * kGravity * glm::clamp(share, 0.5f, 1.0f) / 2.0f;
    float y = mountHeight(def.wheels, load);
    float x = 0.5f * def.wheels.trackWidth;
    t.wheels[0] = world_.createWheel(wheelDef(t.body, def.wheels, {-x, y, def.wheels.rearAxleZ},
                                              load));
    t.wheels[1] = world_.createWheel(wheelDef(t.body, def.wheels, {x, y, def.wheels.rearAxleZ},
                                              load));
    // Stored first because placeTrailer works on trailer_. That call brings the tow eye onto the
    // ball, so the joint starts with its anchors together instead of pulling the bodies into
    // place.
    trailer_ = t;
    placeTrailer();
    phys::BallJointDef hitch;
    hitch.bodyA = body_;
    hitch.bodyB = t.body;
    hitch.anchorA = def.hitchOnVehicle;
    hitch.anchorB = def.hitchOnTrailer;
    trailer_->hitch = world_.createBallJoint(hitch);
    // setFrozen acts only on a change, so a trailer hitched to an already frozen vehicle must be
    // frozen here.
    if (frozen_) world_.setKinematic(t.body, true);
    return true;
}

void VehicleRig::detachTrailer() {
    if (!trailer_) return;
    if (world_.isValid(trailer_->body)) world_.destroyBody(trailer_->body);
    trailer_.reset();
}

void VehicleRig::placeTrailer() {
    Pose car = chassisPose();
    glm::vec3 ball = car.position + car.rotation * trailer_->def.hitchOnVehicle;
    world_.setRotation(trailer_->body, car.rotation);
    // With the default anchors and an unrotated vehicle at the origin, the ball is at z = -2.5 and
    // the trailer's origin lands at -2.5 - 3.6 = -6.1.
    world_.setPosition(trailer_->body, ball - car.rotation * trailer_->def.hitchOnTrailer);
    world_.setVelocity(trailer_->body, glm::vec3(0.0f));
    world_.setAngularVelocity(trailer_->body, glm::vec3(0.0f));
}

void VehicleRig::setControls(const VehicleControls& c) {
    // Non-finite input becomes 0, because steer_ builds on its previous value and a NaN would
    // never leave it.
    controls_.steer = std::isfinite(c.steer) ? glm::clamp(c.steer, -1.0f, 1.0f) : 0.0f;
    controls_.throttle = std::isfinite(c.throttle) ? glm::clamp(c.throttle, -1.0f, 1.0f) : 0.0f;
    controls_.brake = std::isfinite(c.brake) ? glm::clamp(c.brake, 0.0f, 1.0f) : 0.0f;
    controls_.handbrake = c.handbrake;
}

void VehicleRig::update(float dt) {
    // The negated test also turns away a NaN dt, which dt <= 0 would let through.
    if (body_.isNull() || !(dt > 0.0f)) return;
    applyDrive(dt);
}

void VehicleRig::applyDrive(float dt) {
    const float v = speed();
    // While frozen, neutral controls are used but controls_ is kept, so the steering eases back to
    // centre and the driver's input applies again after release.
    const VehicleControls c = frozen_ ? VehicleControls{} : controls_;

    // Steering: slower and narrower with speed, Ackermann split between the front wheels.
    float reach = 1.0f - (1.0f - def_.highSpeedSteerFactor) *
                             glm::clamp(std::fabs(v) / def_.topSpeed, 0.0f, 1.0f);
    // At half of top speed the car keeps 1 - 0.65 * 0.5 = 0.675 of its lock, a target of 0.405
    // rad.
    float target = c.steer * def_.maxSteerAngle * reach;
    float rate = def_.steerRate * dt;
    steer_ += glm::clamp(target - steer_, -rate, rate);
    float left = steer_, right = steer_;
    float wheelbase = def_.wheels.frontAxleZ - def_.wheels.rearAxleZ;
    if (std::fabs(steer_) > 1e-4f) {
        // At 0.6 rad the car's turning radius is 2.6 / tan(0.6) = 3.8 m, which gives about 0.71
        // rad inside and 0.52 outside. The check above keeps the tangent away from zero, and the
        // 0.1 m floor keeps the inner angle below a right angle when the radius is shorter than
        // half the track.
        float radius = wheelbase / std::tan(std::fabs(steer_));
        float half = 0.5f * def_.wheels.trackWidth;
        float inner = std::atan(wheelbase / glm::max(radius - half, 0.1f));
        float outer = std::atan(wheelbase / (radius + half));
        float sign = steer_ > 0.0f ? 1.0f : -1.0f;  // right turn: the right wheel is inner
        right = sign * (steer_ > 0.0f ? inner : outer);
        left = sign * (steer_ > 0.0f ? outer : inner);
    }
    world_.setWheelSteerAngle(wheels_[0], left);
    world_.setWheelSteerAngle(wheels_[1], right);

    // Throttle against the motion brakes first; near standstill it changes direction.
    float drive = 0.0f, brake = c.brake;
    if (c.throttle > 0.0f) {
        if (v < -kDirectionChangeSpeed) brake = glm::max(brake, c.throttle);
        else drive = c.throttle;
    } else if (c.throttle < 0.0f) {
        // At 5 m/s a throttle of -0.5 becomes half brake with no drive; at 0.5 m/s it drives
        // backwards at once. The stronger of brake pedal and throttle counts, not their sum.
        if (v > kDirectionChangeSpeed) brake = glm::max(brake, -c.throttle);
        else drive = c.throttle;
    }
    float torque = 0.0f;
    if (drive > 0.0f) torque = drive * def_.maxMotorTorque * torqueCurve(v / def_.topSpeed);
    if (drive < 0.0f) {
        // Speed is negated to make the fraction positive in reverse, while drive keeps the torque
        // negative: the car at -2.75 m/s and full reverse gets -750 N*m.
        torque = drive * def_.maxMotorTorque * torqueCurve(-v / def_.reverseTopSpeed);
    }
    float brakeTorque = brake * def_.maxBrakeTorque;
    // Tests drive, not torque, so holding the throttle at top speed does not bring in the coasting
    // drag.
    if (drive == 0.0f && brake == 0.0f) brakeTorque = def_.coastBrakeTorque;

    for (std::size_t i = 0; i < 4; ++i) {
        bool front = i < 2;
        // With one driven axle this compares two booleans: for Drive::Rear the right side is
        // false, so wheels 2 and 3 match.
        bool driven = def_.drive == Drive::All || (front == (def_.drive == Drive::Front));
        float wheelBrake = brakeTorque;
        if (!front && c.handbrake) wheelBrake = glm::max(wheelBrake, def_.handbrakeTorque);
        // A braked wheel gets no motor torque. The handbrake therefore cuts the drive of a
        // rear-driven bus, while a front-driven car still pulls against it.
        if (driven && drive != 0.0f && wheelBrake == 0.0f) {
            // Halved for all-wheel drive, so four wheels together deliver what two would.
            world_.setWheelMotorTorque(wheels_[i], torque / (def_.drive == Drive::All ? 2 : 1));
        } else {
            world_.setWheelMotorTorque(wheels_[i], 0.0f);
        }
        world_.setWheelBrakeTorque(wheels_[i], wheelBrake);
    }
    if (trailer_) {
        // Overrun brakes: the trailer brakes with the vehicle and rolls freely otherwise.
        float trailerBrake = brake > 0.0f ? brake * trailer_->def.maxBrakeTorque
                                          : trailer_->def.coastBrakeTorque;
        // Here brake includes throttle used against the motion, but the handbrake does not reach
        // the trailer.
        for (phys::WheelId w : trailer_->wheels) world_.setWheelBrakeTorque(w, trailerBrake);
    }
}

float VehicleRig::speed() const {
    if (body_.isNull()) return 0.0f;
    // Only motion along the body's own forward axis counts, so a pure sideways slide reads 0.
    return glm::dot(world_.velocity(body_), world_.rotation(body_) * kForward);
}

Pose VehicleRig::chassisPose() const {
    if (body_.isNull()) return {};
    return {world_.position(body_), world_.rotation(body_)};
}

Pose VehicleRig::wheelPose(std::size_t wheel) const {
    phys::WheelState s = wheelState(wheel);
    return {s.position, s.rotation};
}

phys::WheelState VehicleRig::wheelState(std::size_t wheel) const {
    if (body_.isNull() || wheel >= wheels_.size()) return {};
    return world_.wheelState(wheels_[wheel]);
}

Pose VehicleRig::trailerPose() const {
    if (!trailer_) return {};
    return {world_.position(trailer_->body), world_.rotation(trailer_->body)};
}

Pose VehicleRig::trailerWheelPose(std::size_t wheel) const {
    if (!trailer_ || wheel >= trailer_->wheels.size()) return {};
    phys::WheelState s = world_.wheelState(trailer_->wheels[wheel]);
    return {s.position, s.rotation};
}

void VehicleRig::setFrozen(bool frozen) {
    if (body_.isNull() || frozen_ == frozen) return;
    frozen_ = frozen;
    world_.setKinematic(body_, frozen);
    if (trailer_) world_.setKinematic(trailer_->body, frozen);
}

void VehicleRig::teleport(const Pose& pose) {
    if (body_.isNull()) return;
    world_.setRotation(body_, pose.rotation);
    world_.setPosition(body_, pose.position);
    world_.setVelocity(body_, glm::vec3(0.0f));
    world_.setAngularVelocity(body_, glm::vec3(0.0f));
    // The wheels themselves take the centred angle at the next update, which steers on from here.
    steer_ = 0.0f;
    // Must come after the chassis has moved, because placeTrailer reads its pose.
    if (trailer_) placeTrailer();
}

}  // namespace sky::vehicle
