/*
 * Pairs Rigidbody and Collider components with Bullet bodies and colliders through two maps keyed
 * by component id. Enabling a component only fills its map and queues work for sync, which creates
 * bodies before it places colliders, because a collider needs its body's id; disabling removes the
 * Bullet object at once. The entries remember the last pose exchanged with Bullet, so a step can
 * tell a move by game code from one the simulation made. Contact events go the other way: id keys
 * stored as user data lead back to the components whose hooks are called.
 */
#include "app/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace sky {

namespace {

constexpr float kPoseEpsilon = 1e-5f;

// Splits a packed key into an ObjectId, low 32 bits first: 0x0000000200000005 becomes {5, 2}. The
// result is null for key 0, for an id the registry cannot find and for an object that is not a T,
// so callers must check it.
template <class T>
T* fromKey(std::uint64_t key) {
    if (key == 0) return nullptr;
    ObjectId id{static_cast<std::uint32_t>(key & 0xffffffffu), static_cast<std::uint32_t>(key >> 32)};
    return dynamic_cast<T*>(ObjectRegistry::lookup(id));
}

// Turns Rigidbody::handle back into the id whose key() createBody stored there.
phys::BodyId bodyIdFromKey(std::uint64_t key) {
    return {static_cast<std::uint32_t>(key & 0xffffffffu), static_cast<std::uint32_t>(key >> 32)};
}

bool samePose(const glm::vec3& p1, const glm::quat& r1, const glm::vec3& p2, const glm::quat& r2) {
    glm::vec3 d = p1 - p2;
    // Both sides are squared, which spares the square root.
    if (glm::dot(d, d) > kPoseEpsilon * kPoseEpsilon) return false;
    // For unit quaternions the dot product is the cosine of half the angle between them. Its
    // absolute value is taken because q and -q are the same rotation.
    return std::abs(glm::dot(r1, r2)) > 1.f - 1e-7f;
}

// The shape of a collider at its object's current world scale; false for an unknown shape.
bool describeShape(const Collider& c, phys::ColliderDef& def) {
    // Mirrored objects have negative scale factors; sizes must stay positive.
    glm::vec3 s = glm::abs(c.object().transform().lossyScale());
    float maxS = std::max({s.x, s.y, s.z});
    if (c.shape == "box") {
        def.shape = phys::ShapeType::Box;
        // Size holds full edge lengths: an edge of 2 at scale 3 gives a half extent of 3.
        def.halfExtents = 0.5f * c.size * s;
    } else if (c.shape == "sphere") {
        def.shape = phys::ShapeType::Sphere;
        // A sphere cannot be stretched into an ellipsoid, so the largest axis scale decides and
        // the sphere covers the scaled object.
        def.radius = c.radius * maxS;
    } else if (c.shape == "capsule") {
        def.shape = phys::ShapeType::Capsule;
        // The capsule stands along y: y scales its height, and the larger of x and z scales its
        // round cross-section.
        def.radius = c.radius * std::max(s.x, s.z);
        def.height = c.height * s.y;
        def.axis = 1;
    } else if (c.shape == "mesh") {
        def.shape = phys::ShapeType::Mesh;
        // Three successive vertices form a triangle, so leftovers are cut off: 11 vertices give 9,
        // or three triangles. No vertex is shared, hence the running indices.
        std::size_t n = c.vertices.size() / 3 * 3;
        def.vertices.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            def.vertices.push_back(c.vertices[i] * s);
            def.indices.push_back(static_cast<std::uint32_t>(i));
        }
    } else if (c.shape == "heightfield") {
        def.shape = phys::ShapeType::HeightField;
        // Rejecting fewer than two samples here also keeps the divisions by samplesX and samplesX
        // - 1 below from dividing by zero.
        if (c.resolution < 2) return false;
        def.samplesX = static_cast<std::uint32_t>(c.resolution);
        // Only whole rows count: 14 heights at resolution 4 make 3 rows, and the last two values
        // are not used.
        def.samplesZ = static_cast<std::uint32_t>(c.heights.size() / def.samplesX);
        if (def.samplesZ < 2) return false;
        // N samples span N - 1 gaps: 4 samples over a width of 30 lie 10 apart.
        def.spacing = {c.size.x * s.x / float(def.samplesX - 1), c.size.z * s.z / float(def.samplesZ - 1)};
        def.heights.reserve(def.samplesX * def.samplesZ);
        for (std::size_t i = 0; i < std::size_t(def.samplesX) * def.samplesZ; ++i) {
            def.heights.push_back(c.heights[i] * s.y);
        }
    } else {
        return false;
    }
    return true;
}

// Calls a collision hook on every enabled component of an object; a throwing hook is logged
// like any other hook and the rest still run.
void callContactHook(SceneObject& obj, void (Component::*hook)(Collider&), const char* name,
                     Collider& other) {
    // A hook may add or remove components, which would upset a loop over the live list. The
    // references are collected first, and each is checked again just before its call, so a
    // component disabled by an earlier hook is skipped.
    std::vector<Ref<Component>> targets;
    targets.reserve(obj.components().size());
    for (auto& c : obj.components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            (c->*hook)(other);
        } catch (const std::exception& e) {
            log::error(std::string(c->typeName()) + " on '" + obj.name() + "' threw in " + name +
                       ": " + e.what());
        } catch (...) {
            log::error(std::string(c->typeName()) + " on '" + obj.name() + "' threw in " + name);
        }
    }
}

}  // namespace

// Bodies and colliders found here are only registered and queued; their Bullet objects appear at
// the first sync.
PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
    world_.addSystem(this);
    world_.provide<PhysicsSystem>(this);
    // Components that went live before the system existed join now.
    for (auto* rb : world_.findComponents<Rigidbody>()) {
        if (rb->isActiveAndEnabled()) bodyEnabled(*rb);
    }
    for (auto* c : world_.findComponents<Collider>()) {
        if (c->isActiveAndEnabled()) colliderEnabled(*c);
    }
}

PhysicsSystem::~PhysicsSystem() {
    world_.removeSystem(this);
    // Withdraws the service only while it is still this system, so one provided later by somebody
    // else stays in place.
    if (world_.service<PhysicsSystem>() == this) world_.provide<PhysicsSystem>(nullptr);
    // The components can outlive the system, and a handle left in them would refer to a Bullet
    // world that is gone.
    for (auto& [key, e] : colliders_) {
        if (auto* c = e.component.get()) c->handle = 0;
    }
    for (auto& [key, e] : bodies_) {
        if (auto* rb = e.component.get()) rb->handle = 0;
    }
}

// --- registration from the components ------------------------------------------------------

void PhysicsSystem::bodyEnabled(Rigidbody& body) {
    BodyEntry& e = bodies_[body.id().key()];
    e.component = &body;
    pendingBodies_ = true;
}

void PhysicsSystem::bodyDisabled(Rigidbody& body) {
    auto it = bodies_.find(body.id().key());
    if (it == bodies_.end()) return;
    // Must come before the erase, as it reads the entry to find the colliders attached to this
    // body.
    destroyBodyOf(it->second);
    bodies_.erase(it);
    body.handle = 0;
}

void PhysicsSystem::colliderEnabled(Collider& collider) {
    ColliderEntry& e = colliders_[collider.id().key()];
    e.component = &collider;
    // The same key may be queued several times; sync removes the duplicates.
    pendingColliders_.push_back(collider.id().key());
}

void PhysicsSystem::colliderDisabled(Collider& collider) {
    auto it = colliders_.find(collider.id().key());
    if (it == colliders_.end()) return;
    dropCollider(it->second);
    // The key may still be in pendingColliders_; sync ignores keys that are no longer in the map.
    colliders_.erase(it);
    collider.handle = 0;
}

// Drops the Bullet collider first, because placeCollider only moves or reattaches one that still
// exists and would keep the old shape. Until the next sync the collider has no counterpart and its
// handle is 0.
void PhysicsSystem::colliderChanged(Collider& collider) {
    auto it = colliders_.find(collider.id().key());
    if (it == colliders_.end()) return;
    dropCollider(it->second);
    pendingColliders_.push_back(it->first);
}

// --- bodies and colliders ------------------------------------------------------------------

void PhysicsSystem::createBody(BodyEntry& e) {
    Rigidbody& rb = *e.component;
    Transform& t = rb.transform();
    phys::BodyDef def;
    def.type = rb.isKinematic ? phys::BodyType::Kinematic : phys::BodyType::Dynamic;
    // Bullet treats zero mass as static, so a mass of zero or less becomes 0.001. pushBodyFields
    // applies the same floor.
    def.mass = rb.mass > 0 ? rb.mass : 1e-3f;
    def.linearDrag = std::max(0.f, rb.drag);
    def.angularDrag = std::max(0.f, rb.angularDrag);
    def.position = t.position();
    def.rotation = t.rotation();
    def.centerOfMass = rb.centerOfMass;
    def.useGravity = rb.useGravity;
    // Game code sets velocities and forces on bodies at rest; sleeping would swallow them.
    def.allowSleep = false;
    def.userData = rb.id().key();
    e.id = bullet_.createBody(def);
    // Recording the starting pose keeps readMovedObjects from taking the new body for one that was
    // moved.
    e.position = def.position;
    e.rotation = def.rotation;
    // Handle 0 means no body. A refused body keeps its entry, and sync tries it again only after
    // another bodyEnabled call raises pendingBodies_.
    rb.handle = e.id.isNull() ? 0 : e.id.key();
    if (e.id.isNull()) log::error("Rigidbody on '" + rb.object().name() + "': body refused");
}

void PhysicsSystem::destroyBodyOf(BodyEntry& e) {
    if (e.id.isNull()) return;
    // Bullet takes the body's colliders with it; the ones still enabled find a new home
    // (the next body up, or static) at the next sync.
    for (auto& [key, c] : colliders_) {
        if (c.owner == e.component.get() && !c.id.isNull()) {
            c.id = {};
            c.owner.reset();
            pendingColliders_.push_back(key);
        }
    }
    bullet_.destroyBody(e.id);
    e.id = {};
}

bool PhysicsSystem::colliderPose(const ColliderEntry& e, glm::vec3& pos, glm::quat& rot) const {
    const Collider& c = *e.component;
    const Transform& t = c.object().transform();
    glm::vec3 worldPos = t.transformPoint(c.center);
    glm::quat worldRot = t.rotation();
    if (Rigidbody* owner = e.owner.get()) {
        const Transform& bt = owner->object().transform();
        glm::quat inv = glm::inverse(bt.rotation());
        pos = inv * (worldPos - bt.position());
        rot = inv * worldRot;
    } else {
        pos = worldPos;
        rot = worldRot;
    }
    return true;
}

void PhysicsSystem::placeCollider(ColliderEntry& e) {
    Collider& c = *e.component;
    Rigidbody* owner = c.attachedRigidbody();
    phys::BodyId bodyId;
    if (owner) {
        auto it = bodies_.find(owner->id().key());
        // An owner without a Bullet body counts as none, and the collider becomes static for now.
        // Once the body is created, markSubtreeColliders queues the collider again.
        if (it == bodies_.end() || it->second.id.isNull()) {
            owner = nullptr;
        } else {
            bodyId = it->second.id;
        }
    }
    // Has to be read before e.owner is overwritten; colliderPose then needs the new owner. It
    // decides between a plain move and a change of body.
    bool sameOwner = e.owner.get() == owner;
    e.owner = owner;
    // Zero makes readMovedObjects work the pose out afresh instead of relying on an old stamp.
    e.poseStamp = 0;
    colliderPose(e, e.position, e.rotation);
    if (!e.id.isNull() && bullet_.isValid(e.id)) {
        if (sameOwner) {
            bullet_.setColliderPose(e.id, e.position, e.rotation);
        } else {
            bullet_.setColliderBody(e.id, bodyId, e.position, e.rotation);
        }
        return;
    }
    phys::ColliderDef def;
    if (!describeShape(c, def)) {
        log::error("Collider on '" + c.object().name() + "': unusable shape '" + c.shape + "'");
        e.id = {};
        // The entry stays without a Bullet collider and is not queued again, so the error is
        // logged once per attempt, not at each step.
        c.handle = 0;
        return;
    }
    def.isTrigger = c.isTrigger;
    def.body = bodyId;
    def.position = e.position;
    def.rotation = e.rotation;
    def.userData = c.id().key();
    e.id = bullet_.createCollider(def);
    c.handle = e.id.isNull() ? 0 : e.id.key();
}

void PhysicsSystem::dropCollider(ColliderEntry& e) {
    // The id may already be dead, because destroying a body takes its colliders along.
    if (!e.id.isNull() && bullet_.isValid(e.id)) bullet_.destroyCollider(e.id);
    e.id = {};
    e.owner.reset();
    e.poseStamp = 0;
    if (auto* c = e.component.get()) c->handle = 0;
}

// A new body can become the nearest one for colliders on its object and below. Those that belong
// to a nearer body are queued too, but placeCollider finds their owner unchanged and merely sets
// the pose again.
void PhysicsSystem::markSubtreeColliders(SceneObject& object) {
    for (auto& [key, c] : colliders_) {
        Collider* comp = c.component.get();
        if (!comp) continue;
        SceneObject& o = comp->object();
        if (&o == &object || o.isDescendantOf(object)) pendingColliders_.push_back(key);
    }
}

// --- the step ------------------------------------------------------------------------------

void PhysicsSystem::prune() {
    for (auto it = bodies_.begin(); it != bodies_.end();) {
        if (!it->second.component) {
            destroyBodyOf(it->second);
            it = bodies_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = colliders_.begin(); it != colliders_.end();) {
        if (!it->second.component) {
            // The component is gone by now, so dropCollider works from the entry alone and has no
            // handle to clear.
            dropCollider(it->second);
            it = colliders_.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsSystem::sync() {
    if (pendingBodies_) {
        pendingBodies_ = false;
        prune();
        for (auto& [key, e] : bodies_) {
            Rigidbody* rb = e.component.get();
            if (!rb || !e.id.isNull() || !rb->isActiveAndEnabled()) continue;
            createBody(e);
            // Fills the queue that the next block empties, so these colliders join the new body
            // within the same sync.
            if (!e.id.isNull()) markSubtreeColliders(rb->object());
        }
    }
    if (!pendingColliders_.empty()) {
        std::vector<std::uint64_t> pending;
        // Taking the queue over leaves an empty one behind, so a key added during placement cannot
        // disturb the loop.
        pending.swap(pendingColliders_);
        // std::unique removes only neighbouring duplicates, hence the sort: 7, 3, 7 becomes 3, 7,
        // 7 and then 3, 7. Placement also follows key order and not the order of the hash map.
        std::sort(pending.begin(), pending.end());
        pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
        for (auto key : pending) {
            auto it = colliders_.find(key);
            if (it == colliders_.end()) continue;
            Collider* c = it->second.component.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            placeCollider(it->second);
        }
    }
}

void PhysicsSystem::readMovedObjects() {
    for (auto& [key, e] : bodies_) {
        Rigidbody* rb = e.component.get();
        if (!rb || e.id.isNull()) continue;
        const Transform& t = rb->transform();
        glm::vec3 p = t.position();
        glm::quat r = t.rotation();
        // The entry holds the pose of the last write-back, so a difference means that something
        // else moved the object since.
        if (samePose(p, r, e.position, e.rotation)) continue;
        if (bullet_.isKinematic(e.id)) {
            bullet_.moveKinematic(e.id, p, r);
        } else {
            bullet_.setPosition(e.id, p);
            bullet_.setRotation(e.id, r);
        }
        e.position = p;
        e.rotation = r;
    }
    for (auto& [key, e] : colliders_) {
        Collider* c = e.component.get();
        if (e.id.isNull() || !c) continue;
        Rigidbody* owner = e.owner.get();
        ObjectId ownerId = owner ? owner->id() : ObjectId{};
        // An owner that has vanished yields an empty id, which differs from poseOwner and forces a
        // new pose.
        if (e.poseStamp != 0 && c->center == e.poseCenter && ownerId == e.poseOwner &&
            !c->transform().changedSince(e.poseStamp) && (!owner || !owner->transform().changedSince(e.poseStamp))) {
            continue;  // nothing it depends on has moved
        }
        e.poseStamp = Transform::stamp();
        e.poseCenter = c->center;
        e.poseOwner = ownerId;
        glm::vec3 p;
        glm::quat r;
        colliderPose(e, p, r);
        // A body in motion changes its transform at each step, yet a collider riding along keeps
        // its local pose. Such colliders pass the stamp test above and are stopped here, before
        // the call to Bullet.
        if (samePose(p, r, e.position, e.rotation)) continue;
        bullet_.setColliderPose(e.id, p, r);
        e.position = p;
        e.rotation = r;
    }
}

void PhysicsSystem::pushBodyFields() {
    for (auto& [key, e] : bodies_) {
        Rigidbody* rb = e.component.get();
        if (!rb || e.id.isNull()) continue;
        float mass = rb->mass > 0 ? rb->mass : 1e-3f;
        if (bullet_.mass(e.id) != mass) bullet_.setMass(e.id, mass);
        // Negative drag is raised to zero: with the rule 1 + drag * dt, a drag of -60 at a step of
        // 1/60 would make the divisor zero.
        bullet_.setLinearDrag(e.id, std::max(0.f, rb->drag));
        bullet_.setAngularDrag(e.id, std::max(0.f, rb->angularDrag));
        if (bullet_.useGravity(e.id) != rb->useGravity) bullet_.setUseGravity(e.id, rb->useGravity);
    }
}

void PhysicsSystem::writeBackPoses() {
    for (auto& [key, e] : bodies_) {
        Rigidbody* rb = e.component.get();
        if (!rb || e.id.isNull()) continue;
        Transform& t = rb->transform();
        t.setPosition(bullet_.position(e.id));
        t.setRotation(bullet_.rotation(e.id));
        // Stores what the transform returns, not what Bullet gave. Rounding in the transform could
        // make the two differ, and readMovedObjects would take that for a move.
        e.position = t.position();
        e.rotation = t.rotation();
    }
}

Collider* PhysicsSystem::colliderFor(const phys::ColliderRef& ref) const {
    return fromKey<Collider>(ref.userData);
}

void PhysicsSystem::deliverEvents() {
    // Hooks may add or remove colliders; work on a copy of this step's events.
    std::vector<phys::ContactEvent> events = bullet_.events();
    for (const auto& ev : events) {
        Collider* a = colliderFor(ev.a);
        Collider* b = colliderFor(ev.b);
        // Colliders are looked up at delivery, so an event is dropped, whatever its type, if
        // either one is gone by then.
        if (!a || !b) continue;
        void (Component::*hook)(Collider&) = nullptr;
        const char* name = "";
        switch (ev.type) {
            case phys::EventType::TriggerEnter: hook = &Component::onTriggerEnter; name = "onTriggerEnter"; break;
            case phys::EventType::TriggerStay: hook = &Component::onTriggerStay; name = "onTriggerStay"; break;
            case phys::EventType::TriggerExit: hook = &Component::onTriggerExit; name = "onTriggerExit"; break;
            case phys::EventType::CollisionEnter: hook = &Component::onCollisionEnter; name = "onCollisionEnter"; break;
        }
        auto deliver = [&](Collider& self, const phys::ColliderRef& ref, Collider& other) {
            SceneObject& own = self.object();
            callContactHook(own, hook, name, other);
            Rigidbody* body = fromKey<Rigidbody>(ref.bodyUserData);
            // Without the comparison, a collider on the same object as its Rigidbody would get the
            // hook twice.
            if (body && &body->object() != &own) callContactHook(body->object(), hook, name, other);
        };
        deliver(*a, ev.a, *b);
        deliver(*b, ev.b, *a);
    }
}

// Poses are written back before events go out, so hooks see the result of this step. Anything they
// move or enable is picked up by the next step.
void PhysicsSystem::physicsStep(World&, double dt) {
    prune();
    sync();
    readMovedObjects();
    pushBodyFields();
    bullet_.step(static_cast<float>(dt));
    writeBackPoses();
    deliverEvents();
}

// --- queries -------------------------------------------------------------------------------

phys::BodyId PhysicsSystem::bodyId(const Rigidbody& body) {
    sync();
    if (body.handle == 0) return {};
    phys::BodyId id = bodyIdFromKey(body.handle);
    return bullet_.isValid(id) ? id : phys::BodyId{};
}

void PhysicsSystem::teleport(Rigidbody& body, const glm::vec3& position, const glm::quat& rotation) {
    // The object moves first, so that a body still pending is created at the target pose by the
    // sync inside bodyId. Without a body, only the object moves.
    Transform& t = body.transform();
    t.setPosition(position);
    t.setRotation(rotation);
    phys::BodyId id = bodyId(body);
    auto it = bodies_.find(body.id().key());
    if (id.isNull() || it == bodies_.end()) return;
    bullet_.setPosition(id, t.position());
    bullet_.setRotation(id, t.rotation());
    // With the pose recorded, the next step sees no difference and does not apply the move a
    // second time, which for a kinematic body would be a sweep.
    it->second.position = t.position();
    it->second.rotation = t.rotation();
}

}  // namespace sky
