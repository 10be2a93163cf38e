// Physics as components on scene objects: a Rigidbody on an object makes it a body; the
// Colliders on it and on its children (down to the next Rigidbody) are that body's shapes.
// Colliders with no Rigidbody above them are static. The PhysicsSystem (physics_system.h)
// keeps the Bullet world in step with these components.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "app/engine/engine.h"

namespace sky {

class Rigidbody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Collider : public Component {
    SKY_COMPONENT(Collider)
public:
    enum class Shape { Box, Sphere, Capsule, Mesh, HeightField };
    // Scene data (read when the collider goes live; call refresh() after changing shape fields).
    std::string shape = "box";        ///< "box", "sphere", "capsule", "mesh", "heightfield"
    glm::vec3 center{0.f};            ///< offset in the object's local frame
    glm::vec3 size{1.f};              ///< box extents (full size, before the object's scale)
    float radius = 0.5f;
    float height = 2.f;               ///< capsule height along local y
    bool isTrigger = false;
    std::vector<float> heights;       ///< heightfield samples, row-major, `resolution` per row
    int resolution = 0;
    std::vector<glm::vec3> vertices;  ///< triangle mesh, three per triangle

    /// The body this collider belongs to (its own object's or the nearest ancestor's).
    Rigidbody* attachedRigidbody() const;
    /// Rebuilds the shape after a scene-data field changed.
    void refresh();

    void onEnabled() override;
    void onDisabled() override;
    bool wantsUpdate() const override { return false; }

    std::uint64_t handle = 0;  ///< the physics world's id; 0 while not in the world
};

class Rigidbody : public Component {
    SKY_COMPONENT(Rigidbody)
public:
    float mass = 1.f;
    float drag = 0.f;          ///< v ← v / (1 + drag · Δt) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  ///< the initial value; change it with setKinematic()
    glm::vec3 centerOfMass{0.f};

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    /// Adds force (or impulse) for the next physics step, world space.
    void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    bool kinematic() const;
    void setKinematic(bool kinematic);
    /// Moves the body (and its object) at once.
    void teleport(const glm::vec3& position, const glm::quat& rotation);

    void onEnabled() override;
    void onDisabled() override;
    bool wantsUpdate() const override { return false; }

    std::uint64_t handle = 0;
};

struct RaycastHit {
    float distance = 0;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    Ref<Collider> collider;
};

/// First solid (non-trigger) collider hit along the ray within maxDistance.
bool raycast(World& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             RaycastHit& hit, const Rigidbody* ignore = nullptr);

/// Registers this library's component types with the scene-data registry.
void registerPhysicsComponents(data::Registry& registry);

}  // namespace sky
