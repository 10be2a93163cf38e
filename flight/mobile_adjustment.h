// The adjustment both control adapters share: a stick or tilt value is a desired attitude,
// turned into a command towards that attitude from the flight model's current angles.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "app/physics/components.h"
#include "flight/aeroplane_controller.h"

namespace sky::flight {

/// Forward speeds (m/s) over which the pitch reference moves from the nose to the flight path.
constexpr float kPathReferenceFrom = 60.f;
constexpr float kPathReferenceTo = 140.f;

/// The pitch the control compares its desired pitch with, in the flight model's sense
/// (positive nose down). Slow, it is the nose's angle. Fast, it becomes the flight path's:
/// lift grows with the square of speed, so at full throttle a level nose still climbs, and a
/// centred control must then hold the aeroplane's height, not only its attitude. Slow, the
/// path lags the nose too much for that to be steady, and a level nose holds height anyway.
inline float pitchReference(const AeroplaneController& model) {
    const Rigidbody* body = model.body();
    const float blend = std::clamp((model.forwardSpeed() - kPathReferenceFrom) /
                                       (kPathReferenceTo - kPathReferenceFrom),
                                   0.f, 1.f);
    if (!body || blend <= 0) return model.pitchAngle();
    const glm::vec3 v = body->velocity();
    const float speed = glm::length(v);
    if (speed <= 0) return model.pitchAngle();
    const float path = -std::asin(std::clamp(v.y / speed, -1.f, 1.f));
    return model.pitchAngle() + blend * (path - model.pitchAngle());
}

inline void adjustForMobileControls(const AeroplaneController& model, float maxRollAngle,
                                    float maxPitchAngle, float& roll, float& pitch) {
    float intendedRollAngle = roll * maxRollAngle * glm::pi<float>() / 180.f;
    float intendedPitchAngle = pitch * maxPitchAngle * glm::pi<float>() / 180.f;
    roll = std::clamp(intendedRollAngle - model.rollAngle(), -1.f, 1.f);
    pitch = std::clamp(intendedPitchAngle - pitchReference(model), -1.f, 1.f);
}

}  // namespace sky::flight
