#include "app/render/vertex_packing.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sky::gfx {
namespace {

constexpr float kGridSteps = 65535.0f;  // the largest 16-bit coordinate

/// The smallest power of two that covers `extent` in kGridSteps steps, leaving one step
/// for the origin rounded down.
float gridStep(float extent) {
    const float needed = std::max(extent, 0.0f) / (kGridSteps - 1.0f);
    if (!(needed > 0.0f)) return std::ldexp(1.0f, -20);  // a flat axis: about a micrometre
    int exponent = 0;
    const float mantissa = std::frexp(needed, &exponent);  // needed = mantissa * 2^exponent
    return std::ldexp(1.0f, mantissa == 0.5f ? exponent - 1 : exponent);
}

}  // namespace

std::uint32_t packNormal(glm::vec3 n) {
    const float length = glm::length(n);
    if (length > 0.0f) n /= length;
    const auto component = [](float v) {
        const auto q = static_cast<std::int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
        return static_cast<std::uint32_t>(q) & 0x3ffu;
    };
    return component(n.x) | (component(n.y) << 10) | (component(n.z) << 20);
}

glm::vec3 unpackNormal(std::uint32_t packed) {
    const auto component = [packed](int shift) {
        auto v = static_cast<std::int32_t>((packed >> shift) & 0x3ffu);
        if (v >= 512) v -= 1024;  // two's complement in ten bits
        return std::max(static_cast<float>(v) / 511.0f, -1.0f);
    };
    return {component(0), component(10), component(20)};
}

std::uint8_t packUnorm8(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    return static_cast<std::uint8_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
}

glm::mat4 PositionGrid::toMesh() const {
    return glm::scale(glm::translate(glm::mat4(1.0f), origin), step);
}

PositionGrid positionGridFor(glm::vec3 boundsMin, glm::vec3 boundsMax) {
    // One step for all three axes, set by the widest: neighbouring tiles of one size then
    // share it whatever their heights, and so round the points of their seams alike.
    const glm::vec3 extent = boundsMax - boundsMin;
    const float step = gridStep(std::max({extent.x, extent.y, extent.z}));
    PositionGrid g;
    g.step = glm::vec3(step);
    g.origin = glm::floor(boundsMin / step) * step;
    return g;
}

std::array<std::uint16_t, 3> packPosition(glm::vec3 p, const PositionGrid& grid) {
    std::array<std::uint16_t, 3> q{};
    for (int a = 0; a < 3; ++a) {
        const float steps = std::round((p[a] - grid.origin[a]) / grid.step[a]);
        q[a] = steps > 0.0f ? static_cast<std::uint16_t>(std::min(steps, kGridSteps)) : 0;
    }
    return q;
}

glm::vec3 unpackPosition(const std::array<std::uint16_t, 3>& q, const PositionGrid& grid) {
    return grid.origin + glm::vec3(q[0], q[1], q[2]) * grid.step;
}

}  // namespace sky::gfx
