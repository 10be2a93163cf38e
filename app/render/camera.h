// Cameras, the views they render into, and frustum culling.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::gfx {

struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< identity looks down -z with +y up
    float fovYDegrees = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 3000.0f;
    float aspect = 0.0f;  ///< width / height; 0 takes it from the viewport
    /// Draws +x on the screen's right while looking down +z, as the scenes' own axes read
    /// (+x right, +y up, +z ahead): the projection mirrors x, and front faces wind clockwise.
    bool mirrored = false;

    static Camera lookAt(const glm::vec3& eye, const glm::vec3& target,
                         const glm::vec3& up = {0.0f, 1.0f, 0.0f}, float fovYDegrees = 60.0f);
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float viewportAspect) const;
    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
};

/// Six planes (inward normals) taken from a view-projection matrix.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool containsSphere(const glm::vec3& centre, float radius) const;
    /// Conservative test of a box given by its world-space corners' min and max.
    bool containsBox(const glm::vec3& min, const glm::vec3& max) const;

private:
    std::array<glm::vec4, 6> planes_;
};

/// World-space bounding sphere of a local box moved by a transform.
struct Sphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};
Sphere boundingSphere(const glm::vec3& localMin, const glm::vec3& localMax,
                      const glm::mat4& transform);

/// A camera rendering into part of the window.
struct CameraView {
    Camera camera;
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  ///< x, y, w, h as fractions, top-left origin
    std::uint32_t cullingMask = 0xFFFFFFFFu;     ///< draws whose layer bit is set are seen
    bool clearColour = true;                     ///< false: keep what earlier views drew
    bool drawSky = true;
    bool drawParticles = true;
};

}  // namespace sky::gfx
