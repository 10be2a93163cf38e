// Local transform of a scene object and the world values derived from its ancestors.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

class SceneObject;

/// Position, rotation and scale relative to the parent. y is up, -z is forward for cameras;
/// for vehicles and aeroplanes "forward" is +z (the convention all game code uses).
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    glm::vec3 localPosition() const { return position_; }
    glm::quat localRotation() const { return rotation_; }
    glm::vec3 localScale() const { return scale_; }
    void setLocalPosition(const glm::vec3& p) {
        position_ = p;
        touch();
    }
    void setLocalRotation(const glm::quat& r) {
        rotation_ = glm::normalize(r);
        touch();
    }
    void setLocalScale(const glm::vec3& s) {
        scale_ = s;
        touch();
    }
    /// Local rotation from Euler angles in degrees (pitch x, yaw y, roll z; applied y, x, z).
    void setLocalEulerDegrees(const glm::vec3& degrees);
    glm::vec3 localEulerDegrees() const;

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    glm::vec3 position() const;            ///< world position
    glm::quat rotation() const;            ///< world rotation
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    glm::vec3 eulerDegrees() const;        ///< world rotation as Euler degrees

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    /// Turns so that forward (+z) points at the target, keeping worldUp up.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void translate(const glm::vec3& world) { setPosition(position() + world); }
    void rotateLocal(const glm::vec3& eulerDegrees);

    // --- change stamps -------------------------------------------------------------------
    /// A stamp that grows with every change of any transform's local values or parent.
    static std::uint64_t stamp() { return clock_; }
    /// True when this transform or one of its ancestors changed after `stamp` was read:
    /// a world value computed at that stamp may be out of date. A walk up the parents, no maths.
    bool changedSince(std::uint64_t stamp) const;
    /// The stamp of this transform's own last change (its local values or its parent); equal
    /// stamps mean equal local values.
    std::uint64_t ownStamp() const { return changed_; }

private:
    friend class World;  // moving an object to another parent changes its world values
    void touch() { changed_ = ++clock_; }

    static inline std::uint64_t clock_ = 0;  // the engine is single-threaded
    SceneObject& owner_;
    std::uint64_t changed_ = 0;
    // The world matrix as last computed, and the clock then: it holds while neither this
    // transform nor an ancestor has changed since (0: never computed).
    mutable std::uint64_t worldStamp_ = 0;
    mutable glm::mat4 world_{1.f};
    glm::vec3 position_{0.f};
    glm::quat rotation_{1, 0, 0, 0};
    glm::vec3 scale_{1.f};
};

/// Euler degrees (x pitch, y yaw, z roll) to a quaternion, applied in the order z, x, y.
glm::quat eulerDegreesToQuat(const glm::vec3& degrees);
glm::vec3 quatToEulerDegrees(const glm::quat& q);

}  // namespace sky
