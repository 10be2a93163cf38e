/*
 * Forwards collider and rigidbody components to the PhysicsSystem of their world and reads live
 * motion back from it. Enabling or disabling a component notifies that system, which maps it to a
 * body in the Bullet world. Motion calls look the body id up afresh each time, so they cope with a
 * body that does not exist yet or is gone: getters fall back to zero or to the stored field, and
 * setters leave Bullet alone. Ray casts sync the system first, then translate Bullet's result into
 * components. The end of the code describes both component types to the scene-data registry.
 */
#include "app/physics/components.h"

#include <algorithm>

#include "app/physics/physics_system.h"
#include "app/scenedata/registry.h"

namespace sky {

namespace {

// May give null when the world has no PhysicsSystem, so callers test the result before using it.
PhysicsSystem* systemOf(const Component& c) { return c.world().service<PhysicsSystem>(); }

// Bullet's ray test needs a finite end point; nothing in a level is this far away.
constexpr float kLongestRay = 1.0e6f;

}  // namespace

// --- Collider ------------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, so a Rigidbody there wins over one on a
    // parent. Disabled ones are passed over: if the parent's is off and the grandparent's is on,
    // the grandparent's is returned.
    for (SceneObject* o = &object(); o; o = o->parent()) {
        for (auto* rb : o->componentsOfType<Rigidbody>()) {
            if (rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

void Collider::refresh() {
    // An inactive collider is left alone, since its fields are read when it goes live.
    if (auto* s = systemOf(*this); s && isActiveAndEnabled()) s->colliderChanged(*this);
}

void Collider::onEnabled() {
    if (auto* s = systemOf(*this)) s->colliderEnabled(*this);
}

void Collider::onDisabled() {
    if (auto* s = systemOf(*this)) s->colliderDisabled(*this);
}

// --- Rigidbody -----------------------------------------------------------------------------

void Rigidbody::onEnabled() {
    if (auto* s = systemOf(*this)) s->bodyEnabled(*this);
}

void Rigidbody::onDisabled() {
    if (auto* s = systemOf(*this)) s->bodyDisabled(*this);
}

// Reads zero while there is no system or no body, so a caller can't tell that case from a body at
// rest.
glm::vec3 Rigidbody::velocity() const {
    auto* s = systemOf(*this);
    if (!s) return glm::vec3(0.f);
    phys::BodyId id = s->bodyId(*this);
    return id.isNull() ? glm::vec3(0.f) : s->bullet().velocity(id);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    auto* s = systemOf(*this);
    if (!s) return;
    if (phys::BodyId id = s->bodyId(*this); !id.isNull()) s->bullet().setVelocity(id, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    auto* s = systemOf(*this);
    if (!s) return glm::vec3(0.f);
    phys::BodyId id = s->bodyId(*this);
    return id.isNull() ? glm::vec3(0.f) : s->bullet().angularVelocity(id);
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    auto* s = systemOf(*this);
    if (!s) return;
    if (phys::BodyId id = s->bodyId(*this); !id.isNull()) s->bullet().setAngularVelocity(id, w);
}

// With a mass of 2 and f = (10, 0, 0), Force applies 10 N and Acceleration 20 N through the next
// step, while Impulse adds 5 m/s and VelocityChange 10 m/s straight to the velocity. Kinematic
// bodies ignore every mode.
void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    auto* s = systemOf(*this);
    if (!s) return;
    phys::BodyId id = s->bodyId(*this);
    if (id.isNull() || s->bullet().isKinematic(id)) return;
    phys::World& w = s->bullet();
    float m = w.mass(id);
    switch (mode) {
        case ForceMode::Force: w.addForce(id, f); break;
        case ForceMode::Acceleration: w.addForce(id, f * m); break;
        case ForceMode::Impulse: w.setVelocity(id, w.velocity(id) + f / m); break;
        case ForceMode::VelocityChange: w.setVelocity(id, w.velocity(id) + f); break;
    }
}

// Only the object's rotation is applied, so its scale does not change the strength of the force.
void Rigidbody::addRelativeForce(const glm::vec3& f, ForceMode mode) {
    addForce(transform().rotation() * f, mode);
}

// Torque impulses ignore the inertia tensor (Bullet keeps it private to the binding); the
// game only uses continuous torques, which Bullet integrates properly.
void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    auto* s = systemOf(*this);
    if (!s) return;
    phys::BodyId id = s->bodyId(*this);
    if (id.isNull() || s->bullet().isKinematic(id)) return;
    phys::World& w = s->bullet();
    float m = w.mass(id);
    switch (mode) {
        case ForceMode::Force: w.addTorque(id, t); break;
        case ForceMode::Acceleration: w.addTorque(id, t * m); break;
        case ForceMode::Impulse: w.setAngularVelocity(id, w.angularVelocity(id) + t / m); break;
        case ForceMode::VelocityChange: w.setAngularVelocity(id, w.angularVelocity(id) + t); break;
    }
}

void Rigidbody::addRelativeTorque(const glm::vec3& t, ForceMode mode) {
    addTorque(transform().rotation() * t, mode);
}

// The live body's state wins; the field answers only while there is no body.
bool Rigidbody::kinematic() const {
    auto* s = systemOf(*this);
    if (!s) return isKinematic;
    phys::BodyId id = s->bodyId(*this);
    return id.isNull() ? isKinematic : s->bullet().isKinematic(id);
}

void Rigidbody::setKinematic(bool k) {
    isKinematic = k;  // a body built later (after a re-enable) starts the same way
    auto* s = systemOf(*this);
    if (!s) return;
    if (phys::BodyId id = s->bodyId(*this); !id.isNull()) s->bullet().setKinematic(id, k);
}

void Rigidbody::teleport(const glm::vec3& position, const glm::quat& rotation) {
    if (auto* s = systemOf(*this)) {
        // With a system present, the transform is left to it, so that body and object move
        // together.
        s->teleport(*this, position, rotation);
    } else {
        transform().setPosition(position);
        transform().setRotation(rotation);
    }
}

// --- ray casts -----------------------------------------------------------------------------

bool raycast(World& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             RaycastHit& hit, const Rigidbody* ignore) {
    auto* s = world.service<PhysicsSystem>();
    // A zero vector has no direction to cast along. On each false return, hit keeps what the
    // caller had in it.
    if (!s || glm::dot(direction, direction) <= 0.f) return false;
    // Must come before the id lookup and the cast, so that both see component changes made since
    // the last sync.
    s->sync();
    phys::BodyId ignored = ignore ? s->bodyId(*ignore) : phys::BodyId{};
    // An infinite maxDistance becomes 1.0e6 here, while a shorter one such as 50 passes unchanged.
    auto result = s->bullet().rayCast(origin, direction, std::min(maxDistance, kLongestRay), ignored);
    if (!result) return false;
    hit.distance = result->distance;
    hit.point = result->point;
    hit.normal = result->normal;
    hit.collider = s->colliderFor(result->collider);
    return true;
}

SKY_REGISTER_COMPONENT(Collider, [](data::TypeBuilder<Collider>& t) {
    t.field("shape", &Collider::shape);
    t.field("center", &Collider::center);
    t.field("size", &Collider::size);
    t.field("radius", &Collider::radius);
    t.field("height", &Collider::height);
    t.field("isTrigger", &Collider::isTrigger);
    t.field("heights", &Collider::heights);
    t.field("resolution", &Collider::resolution);
    t.field("vertices", &Collider::vertices);
    t.op("refresh", &Collider::refresh);
});

// Writing the isKinematic field sets only the stored value; the setKinematic operation also
// switches a live body.
SKY_REGISTER_COMPONENT(Rigidbody, [](data::TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("centerOfMass", &Rigidbody::centerOfMass);
    t.op("setKinematic", &Rigidbody::setKinematic);
});

void registerPhysicsComponents(data::Registry& registry) {
    registry.add<Collider>();
    registry.add<Rigidbody>();
}

}  // namespace sky
