// Tuned presets. Springs give about 1.1 Hz (bus) and 1.5 Hz (car) body bounce at 30 % and
// 50 % of critical damping; torques give roughly 1.5 m/s^2 (bus) and 4 m/s^2 (car) from rest;
// brakes stop at about 6 and 8 m/s^2, below the tyres' grip.
#include "app/packages/vehicle/vehicle.h"

namespace sky::vehicle {

VehicleDef VehicleDef::car() { return VehicleDef{}; }

VehicleDef VehicleDef::bus() {
    VehicleDef d;
    d.mass = 11000.0f;
    d.linearDrag = 0.01f;
    d.angularDrag = 0.3f;
    d.chassisHalfExtents = {1.275f, 1.4f, 6.0f};
    d.chassisCenter = {0.0f, 1.85f, 0.0f};
    d.centerOfMass = {0.0f, 1.0f, 0.0f};
    d.wheels.radius = 0.5f;
    d.wheels.trackWidth = 2.1f;
    d.wheels.frontAxleZ = 3.4f;
    d.wheels.rearAxleZ = -2.6f;
    d.wheels.suspensionRestLength = 0.3f;
    d.wheels.springStiffness = 131000.0f;
    d.wheels.damperCompression = 11000.0f;
    d.wheels.damperRelaxation = 19000.0f;
    d.wheels.grip = 0.9f;
    d.wheels.rollInfluence = 0.05f;
    d.drive = Drive::Rear;
    d.maxMotorTorque = 4125.0f;
    d.topSpeed = 17.5f;
    d.reverseTopSpeed = 4.0f;
    d.maxBrakeTorque = 8250.0f;
    d.handbrakeTorque = 12000.0f;
    d.coastBrakeTorque = 480.0f;
    d.maxSteerAngle = 0.6f;
    d.highSpeedSteerFactor = 0.5f;
    d.steerRate = 1.0f;
    return d;
}

TrailerDef TrailerDef::camper() {
    TrailerDef d;
    d.wheels.trackWidth = 1.9f;
    d.wheels.rearAxleZ = -0.2f;
    d.wheels.springStiffness = 40000.0f;
    d.wheels.damperCompression = 2500.0f;
    d.wheels.damperRelaxation = 4000.0f;
    d.wheels.grip = 1.0f;
    d.wheels.rollInfluence = 0.05f;
    return d;
}

}  // namespace sky::vehicle
