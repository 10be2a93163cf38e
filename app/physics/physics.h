// Rigid bodies, colliders, trigger and contact events, ray casts, wheels and hitch joints on
// Bullet. Everything lives in a World and is named by generational ids that read as invalid
// once the thing is destroyed, so a caller can hold an id without ever dangling.
//
// Units: metres, kilograms, seconds, newtons, radians. y is up; for vehicles +z is forward
// and +x is right. Bullet's own damping is never used: drag follows the rule
// v <- v / (1 + drag * dt) each step (docs/physics.md).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::phys {

/// Slot index plus the generation the slot had when the id was issued; generation 0 is never
/// issued, so a default id is always null.
template <class Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool isNull() const { return generation == 0; }
    bool operator==(const Handle&) const = default;
    std::uint64_t key() const { return (std::uint64_t(generation) << 32) | index; }
};
using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using WheelId = Handle<struct WheelTag>;
using JointId = Handle<struct JointTag>;

enum class BodyType : std::uint8_t { Dynamic, Kinematic };

struct Material {
    float friction = 0.6f;     ///< Coulomb coefficient, 0 or more
    float restitution = 0.0f;  ///< bounciness, 0 to 1
};

/// Definition of a body; every field has a usable default.
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;                  ///< kg, must be > 0 (ignored while kinematic)
    float linearDrag = 0.0f;            ///< 1/s, 0 or more
    float angularDrag = 0.05f;          ///< 1/s, 0 or more
    glm::vec3 position{0.0f};           ///< world position of the body's origin, m
    glm::quat rotation{1, 0, 0, 0};     ///< world rotation
    glm::vec3 velocity{0.0f};           ///< m/s, of the centre of mass
    glm::vec3 angularVelocity{0.0f};    ///< rad/s
    glm::vec3 centerOfMass{0.0f};       ///< in body space, m
    Material material{};                ///< shared by all solid colliders on the body
    bool useGravity = true;
    bool allowSleep = true;             ///< a resting body may stop being simulated
    bool enabled = true;
    std::uint64_t userData = 0;
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh, HeightField };

/// Definition of a collider. With a body, position/rotation are an offset in body space;
/// without one the collider is static and they are its world pose. Mesh and height field
/// colliders are static only.
struct ColliderDef {
    ShapeType shape = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};        ///< Box, m
    float radius = 0.5f;                ///< Sphere, Capsule, m
    float height = 2.0f;                ///< Capsule: end to end along its axis, m
    int axis = 1;                       ///< Capsule axis: 0 x, 1 y, 2 z
    std::vector<glm::vec3> vertices{};  ///< Mesh, in collider space
    std::vector<std::uint32_t> indices{};  ///< Mesh, three per triangle
    std::uint32_t samplesX = 0;         ///< HeightField samples along x
    std::uint32_t samplesZ = 0;         ///< HeightField samples along z
    glm::vec2 spacing{1.0f};            ///< HeightField distance between samples (x, z), m
    std::vector<float> heights{};       ///< HeightField, heights[z * samplesX + x], m;
                                        ///< sample (0, 0) sits at the collider origin
    bool isTrigger = false;
    bool enabled = true;
    BodyId body{};                      ///< null: a static collider
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    Material material{};                ///< static colliders only; see BodyDef::material
    std::uint64_t userData = 0;
};

/// A collider as events and queries report it. The user data are copies, so an exit event
/// for a collider destroyed meanwhile still names its owner.
struct ColliderRef {
    ColliderId id{};
    BodyId body{};                      ///< null for a static collider
    std::uint64_t userData = 0;
    std::uint64_t bodyUserData = 0;     ///< 0 for a static collider
};

enum class EventType : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

/// For trigger events a is the trigger (the lower id when both are triggers) and b the other
/// collider; for a collision a is on a dynamic body. point, normal (from b towards a) and
/// relativeVelocity (a's minus b's at the point, m/s) are set for collisions only.
struct ContactEvent {
    EventType type = EventType::TriggerStay;
    ColliderRef a{};
    ColliderRef b{};
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

struct RayHit {
    ColliderRef collider{};
    float distance = 0.0f;              ///< m from the ray origin
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};             ///< unit surface normal at the hit
};

/// A raycast wheel. Its suspension is mounted at position (body space) and hangs straight
/// down (body -y); the wheel rolls along body +z.
struct WheelDef {
    BodyId body{};
    glm::vec3 position{0.0f};           ///< mount point in body space, m
    float radius = 0.35f;               ///< m
    float suspensionRestLength = 0.3f;  ///< m, mount to wheel centre when unloaded
    float suspensionTravel = 0.3f;      ///< m, how far it may compress below rest
    float springStiffness = 30000.0f;   ///< N/m
    float damperCompression = 2000.0f;  ///< N*s/m
    float damperRelaxation = 3000.0f;   ///< N*s/m
    float maxSuspensionForce = 1.0e5f;  ///< N
    float grip = 1.0f;                  ///< tyre friction coefficient
    float rollInfluence = 0.1f;         ///< 0..1, how much side forces roll the body
    std::uint64_t userData = 0;
};

struct WheelState {
    glm::vec3 position{0.0f};           ///< wheel centre, world
    glm::quat rotation{1, 0, 0, 0};     ///< includes steering and spin, for rendering
    bool grounded = false;
    glm::vec3 contactPoint{0.0f};
    glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
    float suspensionLength = 0.0f;      ///< m, mount to wheel centre
    float suspensionForce = 0.0f;       ///< N
    float spinVelocity = 0.0f;          ///< rad/s, positive rolling forward
    float skid = 1.0f;                  ///< 1 full grip, less while sliding
    float steerAngle = 0.0f;            ///< rad, positive turns towards +x
};

/// Ball joint holding anchorA on bodyA and anchorB on bodyB together; the two bodies do not
/// collide with each other.
struct BallJointDef {
    BodyId bodyA{};
    BodyId bodyB{};
    glm::vec3 anchorA{0.0f};            ///< body A space, m
    glm::vec3 anchorB{0.0f};            ///< body B space, m
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Gravity acceleration, m/s^2 (default 0, -9.81, 0).
    void setGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const;

    /// Runs exactly one simulation step of dt seconds, then rebuilds events().
    void step(float dt);
    /// Events of the last step, in a stable order (docs/physics.md).
    const std::vector<ContactEvent>& events() const;

    // --- bodies -------------------------------------------------------------------------
    /// Creates a body; a bad definition is logged and gives a null id.
    BodyId createBody(const BodyDef& def);
    /// Destroys the body with its colliders, wheels and joints.
    void destroyBody(BodyId id);
    bool isValid(BodyId id) const;

    /// Switches between kinematic and dynamic; no-op when unchanged. A body that becomes
    /// dynamic starts at rest; one that becomes kinematic stops.
    void setKinematic(BodyId id, bool kinematic);
    bool isKinematic(BodyId id) const;
    /// A disabled body is out of the simulation; its colliders touch nothing.
    void setBodyEnabled(BodyId id, bool enabled);
    bool bodyEnabled(BodyId id) const;

    glm::vec3 position(BodyId id) const;               ///< m, body origin
    glm::quat rotation(BodyId id) const;
    /// Teleports (velocity is kept for dynamic bodies, a kinematic body gets none from it).
    void setPosition(BodyId id, const glm::vec3& position);
    void setRotation(BodyId id, const glm::quat& rotation);
    /// Kinematic only: moves to the pose during the next step, pushing what is in the way.
    void moveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 velocity(BodyId id) const;               ///< m/s
    void setVelocity(BodyId id, const glm::vec3& velocity);
    glm::vec3 angularVelocity(BodyId id) const;        ///< rad/s, world axes
    void setAngularVelocity(BodyId id, const glm::vec3& angularVelocity);

    /// Continuous force (N) at the centre of mass for the next step only.
    void addForce(BodyId id, const glm::vec3& worldForce);
    void addRelativeForce(BodyId id, const glm::vec3& localForce);
    /// Continuous torque (N*m) for the next step only.
    void addTorque(BodyId id, const glm::vec3& worldTorque);
    void addRelativeTorque(BodyId id, const glm::vec3& localTorque);

    float mass(BodyId id) const;                       ///< kg
    void setMass(BodyId id, float mass);
    float linearDrag(BodyId id) const;                 ///< 1/s
    void setLinearDrag(BodyId id, float drag);
    float angularDrag(BodyId id) const;                ///< 1/s
    void setAngularDrag(BodyId id, float drag);
    bool useGravity(BodyId id) const;
    void setUseGravity(BodyId id, bool use);
    std::uint64_t bodyUserData(BodyId id) const;
    void setBodyUserData(BodyId id, std::uint64_t userData);

    // --- colliders ----------------------------------------------------------------------
    /// Creates a collider; a bad definition is logged and gives a null id.
    ColliderId createCollider(const ColliderDef& def);
    /// Destroys a collider; its trigger pairs report exit in the next step's events.
    void destroyCollider(ColliderId id);
    bool isValid(ColliderId id) const;

    void setColliderEnabled(ColliderId id, bool enabled);
    bool colliderEnabled(ColliderId id) const;
    /// Moves the collider onto a body (local offset) or, with a null body, makes it static
    /// at the given world pose. Trigger pairs it had report exit at the next step.
    void setColliderBody(ColliderId id, BodyId body, const glm::vec3& position,
                         const glm::quat& rotation);
    /// Local offset on its body, or world pose of a static collider.
    void setColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 colliderWorldPosition(ColliderId id) const;
    glm::quat colliderWorldRotation(ColliderId id) const;
    ColliderRef colliderRef(ColliderId id) const;
    bool isTrigger(ColliderId id) const;
    void setColliderUserData(ColliderId id, std::uint64_t userData);

    // --- queries ------------------------------------------------------------------------
    /// First solid collider along the ray (triggers are ignored, so are the colliders of
    /// ignoreBody); direction need not be unit; maxDistance in m.
    std::optional<RayHit> rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance = kInfinity, BodyId ignoreBody = {}) const;

    // --- wheels -------------------------------------------------------------------------
    /// Adds a raycast wheel to a dynamic body; a bad definition is logged and gives null.
    WheelId createWheel(const WheelDef& def);
    void destroyWheel(WheelId id);
    bool isValid(WheelId id) const;
    /// Drive torque about the axle, N*m (positive pushes forward).
    void setWheelMotorTorque(WheelId id, float torque);
    /// Brake torque, N*m, 0 or more; while above 0 it replaces the motor torque.
    void setWheelBrakeTorque(WheelId id, float torque);
    /// Steering angle about the body's up axis, rad; positive turns towards +x.
    void setWheelSteerAngle(WheelId id, float angle);
    WheelState wheelState(WheelId id) const;

    // --- joints -------------------------------------------------------------------------
    JointId createBallJoint(const BallJointDef& def);
    void destroyJoint(JointId id);
    bool isValid(JointId id) const;

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky::phys
