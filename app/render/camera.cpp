// Camera matrices, frustum planes and bounding spheres for culling.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/camera.h"

namespace sky::gfx {

Camera Camera::lookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up,
                      float fovYDegrees) {
    Camera c;
    c.position = eye;
    c.fovYDegrees = fovYDegrees;
    const glm::mat4 view = glm::lookAt(eye, target, up);
    // The view matrix's rotation is the inverse of the camera's orientation.
    c.rotation = glm::normalize(glm::quat_cast(glm::transpose(glm::mat3(view))));
    return c;
}

glm::mat4 Camera::viewMatrix() const {
    // The conjugate is the inverse only for a unit quaternion, hence the normalize before it.
    const glm::mat3 r = glm::mat3_cast(glm::conjugate(glm::normalize(rotation)));
    glm::mat4 view(r);
    // Together with r this maps a point p to r * (p - position). With no rotation and the camera
    // at (0, 0, 5), the world's origin lands at z = -5, in front of the camera.
    view[3] = glm::vec4(-(r * position), 1.0f);
    return view;
}

glm::mat4 Camera::projectionMatrix(float viewportAspect) const {
    // The camera's own aspect wins, then the viewport's; 1 stands in when neither is positive,
    // since the projection divides by it.
    const float a = aspect > 0.0f ? aspect : (viewportAspect > 0.0f ? viewportAspect : 1.0f);
    const glm::mat4 p = glm::perspective(glm::radians(fovYDegrees), a, nearPlane, farPlane);
    // The mirror multiplies from the left, so it negates clip-space x after the projection and
    // leaves depth and w alone.
    return mirrored ? glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * p : p;
}

Frustum::Frustum(const glm::mat4& m) {
    // Gribb-Hartmann: each plane is the fourth row plus or minus one of the others.
    const glm::mat4 t = glm::transpose(m);
    // glm stores columns, so after the transpose t[3] is the matrix's fourth row. The order is
    // left, right, bottom, top, near, far, for clip depth from -w to w.
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With unit normals, dot + w is a true distance, which containsSphere() needs to compare it
    // with a radius.
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::containsSphere(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_) {
        // Only a sphere wholly behind one plane is rejected. One just outside a corner of the
        // frustum can still pass, which costs a draw but loses nothing visible.
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

bool Frustum::containsBox(const glm::vec3& min, const glm::vec3& max) const {
    for (const glm::vec4& p : planes_) {
        // The corner furthest along the plane normal decides.
        const glm::vec3 far(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y,
                            p.z >= 0 ? max.z : min.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

Sphere boundingSphere(const glm::vec3& localMin, const glm::vec3& localMax,
                      const glm::mat4& transform) {
    const glm::vec3 centre = 0.5f * (localMin + localMax);
    const glm::vec3 half = 0.5f * (localMax - localMin);
    float scale2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis(transform[i]);
        // The longest transformed axis gives the scale, so uneven scaling still yields a covering
        // sphere: half extents (1, 1, 1) scaled by (2, 1, 1) give a radius of 1.73 * 2 = 3.46.
        scale2 = std::max(scale2, glm::dot(axis, axis));
    }
    const float scale = std::sqrt(scale2);
    return {glm::vec3(transform * glm::vec4(centre, 1.0f)), glm::length(half) * scale};
}

}  // namespace sky::gfx
