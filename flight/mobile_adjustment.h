// The adjustment both control adapters share: a stick or tilt value is a desired attitude,
// turned into a command towards that attitude from the flight model's current angles.
#pragma once

#include <algorithm>

#include <glm/gtc/constants.hpp>

#include "flight/aeroplane_controller.h"

namespace sky::flight {

inline void adjustForMobileControls(const AeroplaneController& model, float maxRollAngle,
                                    float maxPitchAngle, float& roll, float& pitch) {
    float intendedRollAngle = roll * maxRollAngle * glm::pi<float>() / 180.f;
    float intendedPitchAngle = pitch * maxPitchAngle * glm::pi<float>() / 180.f;
    roll = std::clamp(intendedRollAngle - model.rollAngle(), -1.f, 1.f);
    pitch = std::clamp(intendedPitchAngle - model.pitchAngle(), -1.f, 1.f);
}

}  // namespace sky::flight
