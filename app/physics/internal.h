// Private state of the physics world, shared by its source files.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <string>
#include <vector>

#include "app/physics/physics.h"
#include "app/engine/slot_pool.h"

namespace sky::phys {

inline constexpr std::uint32_t kNone = UINT32_MAX;

// Broadphase groups. Static colliders never meet each other, kinematic solids meet only
// dynamic solids and triggers, and triggers meet everything that has a body somewhere.
enum Group : int {
    kDynamicSolid = 1,
    kKinematicSolid = 2,
    kStaticSolid = 4,
    kBodyTrigger = 8,
    kStaticTrigger = 16,
};
int groupMask(int group);

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& p, const glm::quat& r) {
    return btTransform(toBt(r), toBt(p));
}

struct BodyRec {
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<std::uint32_t> colliders;   // every collider attached, live or not
    std::vector<std::uint32_t> children;    // compound child index -> collider slot
    std::vector<std::uint32_t> wheels;
    std::vector<std::uint32_t> joints;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool vehicleInWorld = false;
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.0f;
    glm::vec3 com{0.0f};
    bool useGravity = true;
    bool allowSleep = true;
    bool enabled = true;
    bool inWorld = false;
    std::uint64_t userData = 0;
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    btVector3 approachVelocity{0, 0, 0};  // velocities going into the last step
    btVector3 approachSpin{0, 0, 0};
};

struct ColliderRec {
    ShapeType shape = ShapeType::Box;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    std::vector<float> heights;
    btTransform shapeOffset = btTransform::getIdentity();  // collider origin -> shape centre
    bool trigger = false;
    bool enabled = true;
    std::uint32_t body = kNone;
    btTransform pose = btTransform::getIdentity();  // local on a body, world when static
    Material material;
    std::uint64_t userData = 0;
    // Placement in Bullet: an own object (static colliders, triggers on bodies) or a child
    // of the body's compound shape.
    std::unique_ptr<btCollisionObject> object;
    bool placed = false;
};

struct WheelRec {
    WheelDef def;
    std::uint32_t body = kNone;
    int vehicleIndex = -1;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
};

struct JointRec {
    std::unique_ptr<btTypedConstraint> constraint;
    std::uint32_t bodyA = kNone;
    std::uint32_t bodyB = kNone;
    bool inWorld = false;
};

// A trigger or contact pair that touched in the last step, keyed by its two collider slots.
struct PairRec {
    std::uint64_t key = 0;
    std::uint32_t a = kNone;   // trigger, or the collider on a dynamic body
    std::uint32_t b = kNone;
    bool trigger = false;
};

struct PairCandidate {
    PairRec pair;
    float distance = 0.0f;
    btVector3 point;
    btVector3 normal;          // from b towards a
};

/// Bullet's default pools hold 4,096 contact manifolds and collision algorithms (4.4 MiB,
/// allocated at once); a level touches a few dozen pairs at a time, and past the pool Bullet
/// takes each further one from the heap.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct World::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config{collisionPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> dw;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float lastDt = 0.02f;

    SlotPool<BodyRec, BodyId> bodies;
    SlotPool<ColliderRec, ColliderId> colliders;
    SlotPool<WheelRec, WheelId> wheels;
    SlotPool<JointRec, JointId> joints;

    std::vector<PairRec> pairs;            // touching after the last step, sorted by key
    std::vector<PairRec> nextPairs;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> pendingExits;
    std::vector<PairCandidate> scratch;

    // bodies.cpp
    BodyRec* body(BodyId id);
    const BodyRec* body(BodyId id) const;
    btTransform bodyTransform(const BodyRec& b) const;     // of the body origin
    void setBodyTransform(BodyRec& b, const btTransform& t, bool teleport);
    void refreshBody(std::uint32_t bodyIndex);             // rebuild shape, flags, placement
    void integrate(float dt);
    void syncTriggers(const BodyRec& b);

    // colliders.cpp
    ColliderRec* collider(ColliderId id);
    const ColliderRec* collider(ColliderId id) const;
    bool colliderLive(const ColliderRec& c) const;
    void placeStandalone(std::uint32_t colliderIndex);
    void unplace(std::uint32_t colliderIndex);             // removes and queues exits
    btTransform colliderWorld(const ColliderRec& c) const; // of the collider origin
    ColliderRef refOf(std::uint32_t colliderIndex) const;

    // events.cpp
    void forgetTriggerPoints();
    void collectEvents();
    void dropPairsOf(std::uint32_t colliderIndex);
    std::uint32_t colliderOf(const btCollisionObject* o, int childIndex) const;

    // wheels.cpp
    void syncWheels(float dt);
    void rebuildVehicle(std::uint32_t bodyIndex);
    void syncVehicleAction(BodyRec& b);

    // joints.cpp
    void syncJoint(JointRec& j);
};

}  // namespace sky::phys

namespace sky::phys {

// Closest solid hit: triggers and, when set, the objects of one body are skipped. Records the
// compound child that was hit so the collider can be named. Bullet's ray against a box is a
// convex cast that is off by centimetres on large boxes (a ground slab makes wheels judder),
// so box hits are recomputed exactly.
struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SolidRayCallback(const btVector3& from, const btVector3& to, int ignoreBody)
        : ClosestRayResultCallback(from, to), ignoreBody_(ignoreBody) {}

    // Also answers single boxes itself: Bullet's cast can miss a box of a few kilometres.
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override;

    int childIndex = -1;

private:
    int ignoreBody_;
};

// Logging helpers for definitions rejected where they enter the library.
bool finite(const glm::vec3& v);
bool finite(const glm::quat& q);
std::string describe(const glm::vec3& v);
void reject(const std::string& what);

}  // namespace sky::phys
