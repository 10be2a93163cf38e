/*
 * Turns stored local position, rotation and scale into world values by walking up the parents, and
 * turns world values given to the setters back into local ones. Every change ends in touch(),
 * which advances a clock shared by all transforms; worldMatrix() keeps its result until
 * changedSince() finds a later stamp on the object or an ancestor.
 */
#include "app/engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "app/engine/scene_object.h"

namespace sky {

glm::quat eulerDegreesToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 quatToEulerDegrees(const glm::quat& q) {
    // Inverse of yaw * pitch * roll.
    glm::mat3 m = glm::mat3_cast(q);
    // For yaw * pitch * roll this entry (column 2, row 1) is minus the sine of pitch; the clamp
    // keeps rounding from pushing asin out of its range.
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near straight up or down, yaw and roll turn about the same axis and only their
        // combination can be read, so all of it goes to yaw: (90, 30, 10) comes back as (90, 20,
        // 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Angles are reported from 0 to 360, so -30 reads as 330.
        if (e[i] < 0) e[i] += 360.f;
    }
    return e;
}

void Transform::setLocalEulerDegrees(const glm::vec3& d) {
    rotation_ = eulerDegreesToQuat(d);
    touch();
}
glm::vec3 Transform::localEulerDegrees() const { return quatToEulerDegrees(rotation_); }

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.f), position_);
    m *= glm::mat4_cast(rotation_);
    return glm::scale(m, scale_);
}

glm::mat4 Transform::worldMatrix() const {
    // Static objects are asked again and again (colliders, cameras, the bots): the kept matrix
    // is the one the same computation gave, and a change anywhere up the chain drops it.
    if (worldStamp_ != 0 && !changedSince(worldStamp_)) return world_;
    const SceneObject* p = owner_.parent();
    world_ = p ? p->transform().worldMatrix() * localMatrix() : localMatrix();
    // The clock is at least as high as any stamp in the chain, so a later touch() there exceeds
    // it: a matrix computed at 7 is dropped once a parent is stamped 8 or more.
    worldStamp_ = clock_;
    return world_;
}

glm::vec3 Transform::position() const {
    const SceneObject* p = owner_.parent();
    return p ? glm::vec3(p->transform().worldMatrix() * glm::vec4(position_, 1.f)) : position_;
}

glm::quat Transform::rotation() const {
    const SceneObject* p = owner_.parent();
    return p ? glm::normalize(p->transform().rotation() * rotation_) : rotation_;
}

glm::vec3 Transform::lossyScale() const {
    const SceneObject* p = owner_.parent();
    return p ? p->transform().lossyScale() * scale_ : scale_;
}

void Transform::setPosition(const glm::vec3& world) {
    const SceneObject* p = owner_.parent();
    position_ = p ? glm::vec3(glm::inverse(p->transform().worldMatrix()) * glm::vec4(world, 1.f))
                  : world;
    touch();
}

void Transform::setRotation(const glm::quat& world) {
    const SceneObject* p = owner_.parent();
    rotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
    touch();
}

bool Transform::changedSince(std::uint64_t stamp) const {
    for (const SceneObject* o = &owner_; o; o = o->parent()) {
        if (o->transform().changed_ > stamp) return true;
    }
    return false;
}

glm::vec3 Transform::eulerDegrees() const { return quatToEulerDegrees(rotation()); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(worldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.f));
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Within about 2.6 degrees of worldUp the sideways axis would be ill-defined, so z serves as
    // up instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH looks along +z, the forward of every game object.
    setRotation(glm::quatLookAtLH(dir, up));
}

void Transform::rotateLocal(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes, not the parent's.
    rotation_ = glm::normalize(rotation_ * eulerDegreesToQuat(eulerDegrees));
    touch();
}

}  // namespace sky
