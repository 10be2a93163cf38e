// Small helpers shared by the flight components.
#pragma once

#include <cstdio>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::flight {

/// A ray length that reaches anything in a level.
inline constexpr float kUnlimited = 1.0e6f;

/// The rotation whose forward (+z) points along `forward`, with `up` as the up hint.
inline glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // up along forward
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

/// A float as the diagnostic log shows it: shortest form, "1", "-0.5", "0.25".
inline std::string formatFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace sky::flight
