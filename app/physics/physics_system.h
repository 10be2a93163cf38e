// Keeps a Bullet world (sky::phys::World) in step with the Rigidbody and Collider components of
// a sky::World. Create one after the World it serves and destroy it before that World:
//
//     sky::World world;
//     sky::PhysicsSystem physics(world);   // registers itself as system and service
//
// Each physics step, in order:
//  1. pending components get their Bullet counterparts: a Rigidbody becomes a body, every
//     Collider joins the body of its nearest enabled ancestor Rigidbody (its own object's
//     first) or becomes static;
//  2. objects that game code moved are read back: a dynamic body is teleported, a kinematic
//     body is moved to the new pose during the step, static colliders and colliders on child
//     objects follow their objects;
//  3. the component fields mass, drag, angularDrag and useGravity are pushed to the body (the
//     flight model changes drag every step);
//  4. one simulation step (drag rule v <- v / (1 + drag * dt), forces for this step only);
//  5. body poses are written to their scene objects;
//  6. trigger enter/stay/exit and collision enter events go to the enabled components of the
//     collider's own object and, when different, of its body's object, with the other
//     collider as the argument.
//
// Shapes take the object's world scale at the time they are built; a collider whose shape or
// scale changes later needs Collider::refresh(). Height fields use `resolution` samples per row
// along x, rows along z, spread over `size.x` by `size.z`, with sample (0, 0) at `center`.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "app/physics/physics.h"

namespace sky {

class PhysicsSystem : public EngineSystem {
public:
    /// Adds itself to the world's systems and provides itself as its PhysicsSystem service.
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The Bullet binding underneath (for tests and tools; game code uses the components).
    phys::World& bullet() { return bullet_; }

    void physicsStep(World& world, double dt) override;

    /// Creates what is pending and reads moved objects back; done before each step, each
    /// ray cast and each read of a body's state.
    void sync();

    // --- used by the components ---------------------------------------------------------
    void bodyEnabled(Rigidbody& body);
    void bodyDisabled(Rigidbody& body);
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void colliderChanged(Collider& collider);
    /// The Bullet body of a live Rigidbody (null while it has none).
    phys::BodyId bodyId(const Rigidbody& body);
    /// Moves a body and its object at once.
    void teleport(Rigidbody& body, const glm::vec3& position, const glm::quat& rotation);
    /// The component a Bullet collider stands for (null once it is gone).
    Collider* colliderFor(const phys::ColliderRef& ref) const;

private:
    struct BodyEntry {
        Ref<Rigidbody> component;
        phys::BodyId id;
        glm::vec3 position{0.f};   // pose last written to (or read from) the object
        glm::quat rotation{1, 0, 0, 0};
    };
    struct ColliderEntry {
        Ref<Collider> component;
        phys::ColliderId id;
        Ref<Rigidbody> owner;      // the body it is attached to; empty when static
        glm::vec3 position{0.f};   // pose last given to Bullet (local on the body, or world)
        glm::quat rotation{1, 0, 0, 0};
        // The transform stamp and collider centre the pose was last worked out at; while
        // neither the collider's transforms, its body's nor the centre have changed since,
        // the pose is the same and the step does not work it out again. 0: not yet.
        std::uint64_t poseStamp = 0;
        glm::vec3 poseCenter{0.f};
        ObjectId poseOwner;  // the body the pose was relative to (empty: world)
    };

    void createBody(BodyEntry& entry);
    void destroyBodyOf(BodyEntry& entry);
    void placeCollider(ColliderEntry& entry);
    void dropCollider(ColliderEntry& entry);
    bool colliderPose(const ColliderEntry& entry, glm::vec3& pos, glm::quat& rot) const;
    void markSubtreeColliders(SceneObject& object);
    void readMovedObjects();
    void pushBodyFields();
    void writeBackPoses();
    void deliverEvents();
    void prune();

    World& world_;
    phys::World bullet_;
    std::unordered_map<std::uint64_t, BodyEntry> bodies_;         // by Rigidbody id key
    std::unordered_map<std::uint64_t, ColliderEntry> colliders_;  // by Collider id key
    std::vector<std::uint64_t> pendingColliders_;                 // to (re)place at sync
    bool pendingBodies_ = false;
};

}  // namespace sky
