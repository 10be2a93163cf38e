// Ground-vehicle rig: a chassis body on four raycast wheels with an engine whose torque falls
// off towards top speed, brakes, speed-sensitive steering and automatic reverse, plus an
// optional trailer on a ball hitch. Built on sky::phys::World only.
//
// Body frame: origin on the ground under the middle of the vehicle when it stands at rest,
// +z forward, +x right, +y up. Units: metres, kilograms, seconds, newton metres, radians.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "app/physics/physics.h"

namespace sky::vehicle {

enum class Drive : std::uint8_t { Front, Rear, All };

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

/// Suspension and tyre of every wheel of one vehicle.
struct WheelSetup {
    float radius = 0.33f;                  ///< m
    float trackWidth = 1.55f;              ///< m between left and right wheel centres
    float frontAxleZ = 1.3f;               ///< m, body space
    float rearAxleZ = -1.3f;               ///< m, body space
    float suspensionRestLength = 0.25f;    ///< m
    float springStiffness = 28000.0f;      ///< N/m per wheel
    float damperCompression = 1800.0f;     ///< N*s/m per wheel
    float damperRelaxation = 3000.0f;      ///< N*s/m per wheel
    float grip = 1.1f;                     ///< tyre friction coefficient
    float rollInfluence = 0.1f;
};

struct VehicleDef {
    float mass = 1300.0f;                  ///< kg
    float linearDrag = 0.012f;             ///< 1/s: air and rolling losses
    float angularDrag = 0.5f;              ///< 1/s
    glm::vec3 chassisHalfExtents{0.9f, 0.55f, 2.15f};
    glm::vec3 chassisCenter{0.0f, 0.85f, 0.0f};   ///< box centre, body space
    glm::vec3 centerOfMass{0.0f, 0.45f, 0.1f};    ///< body space
    bool chassisCollider = true;           ///< false: the caller adds its own colliders
    WheelSetup wheels{};
    Drive drive = Drive::Front;
    float maxMotorTorque = 1000.0f;        ///< N*m per driven wheel at standstill
    float topSpeed = 31.5f;                ///< m/s forward (the torque is 0 here)
    float reverseTopSpeed = 5.5f;          ///< m/s
    float maxBrakeTorque = 900.0f;         ///< N*m per wheel at full brake
    float handbrakeTorque = 2500.0f;       ///< N*m per rear wheel
    float coastBrakeTorque = 45.0f;        ///< N*m per wheel with no throttle (engine drag)
    float maxSteerAngle = 0.6f;            ///< rad at standstill
    float highSpeedSteerFactor = 0.35f;    ///< share of maxSteerAngle left at top speed
    float steerRate = 1.8f;                ///< rad/s the front wheels turn at most
    std::uint64_t userData = 0;            ///< body and chassis collider user data

    /// City bus: 12 m, 11 t, soft suspension, rear drive, about 60 km/h.
    static VehicleDef bus();
    /// Hatchback: 4.3 m, 1.3 t, front drive, about 110 km/h.
    static VehicleDef car();
};

struct TrailerDef {
    float mass = 900.0f;                   ///< kg
    float linearDrag = 0.01f;
    float angularDrag = 0.5f;
    glm::vec3 chassisHalfExtents{1.05f, 1.2f, 2.3f};
    glm::vec3 chassisCenter{0.0f, 1.6f, 0.0f};
    glm::vec3 centerOfMass{0.0f, 0.8f, 0.15f};
    WheelSetup wheels{};                   ///< frontAxleZ unused: one axle at rearAxleZ
    glm::vec3 hitchOnTrailer{0.0f, 0.5f, 3.6f};   ///< tow eye, trailer body space
    glm::vec3 hitchOnVehicle{0.0f, 0.5f, -2.5f};  ///< tow ball, towing vehicle body space
    float maxBrakeTorque = 600.0f;         ///< N*m per wheel, follows the vehicle's brake
    float coastBrakeTorque = 15.0f;
    std::uint64_t userData = 0;

    /// Single-axle camper caravan for the car.
    static TrailerDef camper();
};

/// Driver inputs. throttle -1..1: forward drive; below 0 it brakes while the vehicle rolls
/// forward and reverses once it has (nearly) stopped. brake 0..1 and the handbrake act in
/// either direction. steer -1 (left) .. 1 (right).
struct VehicleControls {
    float steer = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    bool handbrake = false;
};

class VehicleRig {
public:
    /// Creates the chassis, its collider and wheels at pose (the body origin on the ground).
    VehicleRig(phys::World& world, const VehicleDef& def, const Pose& pose);
    ~VehicleRig();
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    /// Hitches a trailer straight behind the vehicle; false (and logged) if it already has one.
    bool attachTrailer(const TrailerDef& def);
    void detachTrailer();
    bool hasTrailer() const { return trailer_.has_value(); }

    void setControls(const VehicleControls& controls);
    const VehicleControls& controls() const { return controls_; }
    /// Turns the controls into wheel torques and steering; call once before each world step.
    void update(float dt);

    /// Forward speed, m/s: positive forwards, negative in reverse.
    float speed() const;
    Pose chassisPose() const;
    /// Wheels 0 front left, 1 front right, 2 rear left, 3 rear right.
    Pose wheelPose(std::size_t wheel) const;
    phys::WheelState wheelState(std::size_t wheel) const;
    float steerAngle() const { return steer_; }
    Pose trailerPose() const;
    /// Trailer wheels 0 left, 1 right.
    Pose trailerWheelPose(std::size_t wheel) const;

    /// Frozen: kinematic and immobile (with the trailer); unfreezing starts from rest.
    void setFrozen(bool frozen);
    bool frozen() const { return frozen_; }
    /// Places the vehicle (and its trailer behind it) at pose, at rest, steering centred.
    void teleport(const Pose& pose);

    phys::BodyId body() const { return body_; }
    phys::BodyId trailerBody() const { return trailer_ ? trailer_->body : phys::BodyId{}; }
    const VehicleDef& def() const { return def_; }

private:
    struct Trailer {
        TrailerDef def;
        phys::BodyId body;
        phys::ColliderId collider;
        std::array<phys::WheelId, 2> wheels;
        phys::JointId hitch;
    };

    void applyDrive(float dt);
    void placeTrailer();

    phys::World& world_;
    VehicleDef def_;
    phys::BodyId body_;
    phys::ColliderId chassis_;
    std::array<phys::WheelId, 4> wheels_{};
    std::optional<Trailer> trailer_;
    VehicleControls controls_;
    float steer_ = 0.0f;
    bool frozen_ = false;
};

}  // namespace sky::vehicle
