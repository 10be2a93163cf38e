// Bodies: creation, kinematic toggling, poses, velocities, forces and the drag rule.
#include <cassert>

#include "app/engine/log.h"
#include "app/physics/internal.h"

namespace sky::phys {

// Looks the id up in the pool. A stale or null id trips the assert in debug builds; with NDEBUG
// the null pointer goes back to the caller, so the public methods still test the result before
// using it.
BodyRec* World::Impl::body(BodyId id) {
    BodyRec* b = bodies.get(id);
    assert(b && "stale or null BodyId");
    return b;
}
const BodyRec* World::Impl::body(BodyId id) const {
    const BodyRec* b = bodies.get(id);
    assert(b && "stale or null BodyId");
    return b;
}

// Bullet keeps a rigid body's transform at its centre of mass, while callers work with the body's
// own origin. Stepping back by com in the body's frame converts one to the other: with no
// rotation, com (0, 1, 0) and Bullet at (0, 5, 0), the origin is (0, 4, 0).
btTransform World::Impl::bodyTransform(const BodyRec& b) const {
    return b.rb->getWorldTransform() * btTransform(btQuaternion::getIdentity(), toBt(-b.com));
}

// Takes the pose of the body's origin and moves it to the centre of mass, the inverse of
// bodyTransform. The teleport flag decides whether a kinematic body gains velocity from the move:
// Bullet derives that velocity from the gap between the interpolation transform and the world
// transform.
void World::Impl::setBodyTransform(BodyRec& b, const btTransform& t, bool teleport) {
    btTransform centre = t * btTransform(btQuaternion::getIdentity(), toBt(b.com));
    if (teleport) {
        b.rb->setCenterOfMassTransform(centre);  // also the interpolation transform
        // For a kinematic body the call above leaves the old pose as the interpolation transform,
        // so it is set again here. Otherwise a teleport would look like a very fast move and fling
        // whatever it touches.
        b.rb->setInterpolationWorldTransform(centre);
    } else {
        // The interpolation transform stays at the old pose, which gives Bullet the distance
        // covered in the step.
        b.rb->setWorldTransform(centre);
    }
    b.rb->activate(true);
    // A body outside the world has no broadphase box to update, and its triggers are placed afresh
    // at the current pose when it returns.
    if (b.inWorld) {
        dw->updateSingleAabb(b.rb.get());
        syncTriggers(b);
    }
}

// Body triggers are collision objects of their own, so Bullet does not carry them along with the
// body. Solid colliders have no object here and are skipped; they move as children of the
// compound.
void World::Impl::syncTriggers(const BodyRec& b) {
    btTransform t = bodyTransform(b);
    for (std::uint32_t ci : b.colliders) {
        ColliderRec* c = colliders.at(ci);
        if (c->object) {
            c->object->setWorldTransform(t * c->pose * c->shapeOffset);
            c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        }
    }
}

// Rebuilds the compound of live solid colliders, the mass properties and the flags, and puts
// the body back into the world. Bullet wants bodies out of the world while they change.
void World::Impl::refreshBody(std::uint32_t bi) {
    BodyRec& b = *bodies.at(bi);
    btRigidBody* rb = b.rb.get();
    // inWorld is cleared here and set again only if the body is enabled, so this function also
    // serves to take a disabled body out of the world.
    if (b.inWorld) {
        dw->removeRigidBody(rb);
        b.inWorld = false;
    }
    auto compound = std::make_unique<btCompoundShape>(false);
    // children[i] is the collider index of compound child i. setColliderPose relies on this
    // matching order, so both must be filled together.
    b.children.clear();
    // The compound's origin is the centre of mass, so each child is shifted by -com. With com (0,
    // 1, 0), a collider posed at (0, 1, 0) lands on the compound's origin.
    btTransform toCentre(btQuaternion::getIdentity(), toBt(-b.com));
    for (std::uint32_t ci : b.colliders) {
        ColliderRec& c = *colliders.at(ci);
        if (c.trigger) continue;
        // For a solid collider, placed means that it is in the compound; for a trigger it means
        // that it has its own object in the world.
        c.placed = b.enabled && c.enabled;
        if (!c.placed) continue;
        compound->addChildShape(toCentre * c.pose * c.shapeOffset, c.btShape.get());
        b.children.push_back(ci);
    }
    // A rigid body needs some shape even with no live solid collider, hence the empty one. The
    // body is pointed at the new shape before the move below destroys the old compound, so it
    // never holds a dangling pointer.
    rb->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                                             : compound.get());
    b.compound = std::move(compound);

    const bool kinematic = b.type == BodyType::Kinematic;
    if (kinematic) {
        // setMassProps(0) marks the body static, which would keep Bullet from deriving the
        // kinematic velocity that pushes other bodies; a kinematic body is not static.
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->setCollisionFlags((rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                              ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        // Fallback for a body without solid shapes, equal to a solid sphere of radius 0.5 m: 0.4 *
        // m * 0.25 = 0.1 m. Bullet treats zero inertia as infinite, so without it torques could
        // not turn such a body.
        btVector3 inertia(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
        if (!b.children.empty()) b.compound->calculateLocalInertia(b.mass, inertia);
        rb->setMassProps(b.mass, inertia);
        rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // integrate reads the world-space inverse inertia, which has to follow the new mass
    // properties.
    rb->updateInertiaTensor();
    // The forced call is needed because setActivationState does not replace DISABLE_DEACTIVATION,
    // for example when a kinematic body that may sleep becomes dynamic. It also wakes the body
    // after the change.
    rb->forceActivationState(kinematic || !b.allowSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb->setDeactivationTime(0.0f);
    if (b.enabled) {
        int group = kinematic ? kKinematicSolid : kDynamicSolid;
        dw->addRigidBody(rb, group, groupMask(group));
        b.inWorld = true;
    }
    // Places the triggers that should be live but have no object yet, such as those removed by
    // setBodyEnabled(false). Triggers already placed keep their object.
    for (std::uint32_t ci : b.colliders) {
        ColliderRec& c = *colliders.at(ci);
        if (c.trigger && colliderLive(c) && !c.placed) placeStandalone(ci);
    }
    // The vehicle and joints come last, once the body's shape, mass and presence in the world are
    // settled.
    syncVehicleAction(b);
    for (std::uint32_t ji : b.joints) syncJoint(*joints.at(ji));
}

// Forces, gravity and drag for one step: v <- (v + a dt) / (1 + drag dt), so a constant
// force F settles at F / (m drag).
void World::Impl::integrate(float dt) {
    // Freed slots in the pool give null, so the walk covers the whole capacity and skips them.
    for (std::uint32_t i = 0; i < bodies.capacity(); ++i) {
        BodyRec* b = bodies.at(i);
        if (!b || !b->inWorld || b->type == BodyType::Kinematic) continue;
        btRigidBody* rb = b->rb.get();
        const bool pushed = b->force != glm::vec3(0.0f) || b->torque != glm::vec3(0.0f);
        // A force or torque wakes a sleeping body. Gravity alone does not, or no body could stay
        // asleep.
        if (pushed) rb->activate();
        if (rb->isActive()) {
            btVector3 v = rb->getLinearVelocity();
            btVector3 w = rb->getAngularVelocity();
            glm::vec3 a = b->force / b->mass + (b->useGravity ? gravity : glm::vec3(0.0f));
            v += toBt(a) * dt;
            w += rb->getInvInertiaTensorWorld() * toBt(b->torque) * dt;
            // Dividing instead of subtracting keeps drag from reversing the motion, however large
            // drag * dt is. With m = 2, F = 20, drag 0.5, no gravity and dt = 0.02, a speed of 20
            // gives (20 + 0.2) / 1.01 = 20, the settled speed.
            rb->setLinearVelocity(v / (1.0f + b->linearDrag * dt));
            rb->setAngularVelocity(w / (1.0f + b->angularDrag * dt));
        }
        // Forces last for one step; a lasting push has to be added again before each one.
        b->force = glm::vec3(0.0f);
        b->torque = glm::vec3(0.0f);
    }
}

// Checks the whole definition before touching the world, so a rejected one leaves nothing behind
// and yields a null id.
BodyId World::createBody(const BodyDef& def) {
    Impl& m = *impl_;
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    // The drag check below does the same.
    if (def.type == BodyType::Dynamic && !(def.mass > 0.0f && std::isfinite(def.mass))) {
        reject("body mass must be > 0 kg, got " + std::to_string(def.mass));
        return {};
    }
    if (!(def.linearDrag >= 0.0f) || !(def.angularDrag >= 0.0f)) {
        reject("body drag must be 0 or more");
        return {};
    }
    if (!finite(def.position) || !finite(def.rotation) || !finite(def.velocity) ||
        !finite(def.angularVelocity) || !finite(def.centerOfMass)) {
        reject("body pose and velocities must be finite, got position " +
               describe(def.position));
        return {};
    }
    BodyRec rec;
    rec.type = def.type;
    // A kinematic body may come without a mass. It gets 1 kg so that a later setKinematic(false)
    // has a usable value.
    rec.mass = def.type == BodyType::Dynamic ? def.mass : (def.mass > 0 ? def.mass : 1.0f);
    rec.linearDrag = def.linearDrag;
    rec.angularDrag = def.angularDrag;
    rec.com = def.centerOfMass;
    rec.useGravity = def.useGravity;
    rec.allowSleep = def.allowSleep;
    rec.enabled = def.enabled;
    rec.userData = def.userData;
    rec.empty = std::make_unique<btEmptyShape>();
    // No motion state is given, so the pose is read from and written to the rigid body directly.
    // Inertia is left out because refreshBody sets it.
    btRigidBody::btRigidBodyConstructionInfo info(rec.mass, nullptr, rec.empty.get());
    info.m_friction = def.material.friction;
    info.m_restitution = def.material.restitution;
    // integrate applies the drag, so Bullet's own damping must be off or motion would be slowed
    // twice.
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    rec.rb = std::make_unique<btRigidBody>(info);
    BodyId id = m.bodies.insert(std::move(rec));
    BodyRec& b = *m.bodies.get(id);
    // Standalone collision objects keep a collider index in this field. A body can carry many
    // colliders, so it holds -1 and is identified by the second index.
    b.rb->setUserIndex(-1);
    b.rb->setUserIndex2(static_cast<int>(id.index));
    // integrate adds gravity per body. The flag must be set before refreshBody adds the body,
    // since Bullet hands out world gravity at that point.
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The pose is set first so that the body enters the world at its final place.
    m.setBodyTransform(b, toBt(def.position, glm::normalize(def.rotation)), true);
    m.refreshBody(id.index);
    if (def.type == BodyType::Dynamic) {
        b.rb->setLinearVelocity(toBt(def.velocity));
        b.rb->setAngularVelocity(toBt(def.angularVelocity));
    }
    return id;
}

// Takes apart what refers to the body first: joints, wheels and vehicle, then colliders, and last
// the rigid body itself.
void World::destroyBody(BodyId id) {
    Impl& m = *impl_;
    BodyRec* b = m.body(id);
    if (!b) return;
    for (std::uint32_t ji : std::vector<std::uint32_t>(b->joints)) {
        destroyJoint(m.joints.idAt(ji));
    }
    for (std::uint32_t wi : b->wheels) m.wheels.erase(m.wheels.idAt(wi));
    b->wheels.clear();
    m.rebuildVehicle(id.index);
    // Walks a copy because destroyCollider erases from the body's own list.
    for (std::uint32_t ci : std::vector<std::uint32_t>(b->colliders)) {
        destroyCollider(m.colliders.idAt(ci));
    }
    // Destroying solid colliders refreshes the body and puts it back into the world, so it has to
    // be removed after that loop and before the record that owns it is erased.
    if (b->inWorld) m.dw->removeRigidBody(b->rb.get());
    m.bodies.erase(id);
}

bool World::isValid(BodyId id) const { return impl_->bodies.get(id) != nullptr; }

// The mass stays in the record while the body is kinematic, and refreshBody applies it again on
// the way back.
void World::setKinematic(BodyId id, bool kinematic) {
    BodyRec* b = impl_->body(id);
    if (!b) return;
    BodyType type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    if (b->type == type) return;
    b->type = type;
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    // Closes any gap to the interpolation transform, so the first kinematic step derives no
    // velocity from earlier motion.
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    b->force = b->torque = glm::vec3(0.0f);
    impl_->refreshBody(id.index);
}

bool World::isKinematic(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b && b->type == BodyType::Kinematic;
}

void World::setBodyEnabled(BodyId id, bool enabled) {
    Impl& m = *impl_;
    BodyRec* b = m.body(id);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    if (!enabled) {
        // Must run before refreshBody, which clears placed on solid colliders; unplace would then
        // return early without dropping their pairs.
        for (std::uint32_t ci : b->colliders) m.unplace(ci);
    }
    m.refreshBody(id.index);
}

bool World::bodyEnabled(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b && b->enabled;
}

glm::vec3 World::position(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? toGlm(impl_->bodyTransform(*b).getOrigin()) : glm::vec3(0.0f);
}

glm::quat World::rotation(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    // The shift to the centre of mass is a pure translation, so Bullet's rotation is also that of
    // the body.
    return b ? toGlm(b->rb->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

void World::setPosition(BodyId id, const glm::vec3& position) {
    BodyRec* b = impl_->body(id);
    if (!b || !finite(position)) return;
    btTransform t = impl_->bodyTransform(*b);
    t.setOrigin(toBt(position));
    impl_->setBodyTransform(*b, t, true);
}

// Turns the body about its origin, not its centre of mass. With com (0, 1, 0), half a turn about X
// moves the centre from 1 above the origin to 1 below it.
void World::setRotation(BodyId id, const glm::quat& rotation) {
    BodyRec* b = impl_->body(id);
    if (!b || !finite(rotation)) return;
    btTransform t = impl_->bodyTransform(*b);
    t.setRotation(toBt(glm::normalize(rotation)));
    impl_->setBodyTransform(*b, t, true);
}

void World::moveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodyRec* b = impl_->body(id);
    if (!b || !finite(position) || !finite(rotation)) return;
    assert(b->type == BodyType::Kinematic && "moveKinematic on a dynamic body");
    if (b->type != BodyType::Kinematic) return;
    // Not a teleport: moving 0.1 m before a 0.02 s step gives the body 5 m/s, with which it pushes
    // what it meets.
    impl_->setBodyTransform(*b, toBt(position, glm::normalize(rotation)), false);
}

glm::vec3 World::velocity(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? toGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

// Ignored for kinematic bodies, whose velocity Bullet derives from their movement.
void World::setVelocity(BodyId id, const glm::vec3& velocity) {
    BodyRec* b = impl_->body(id);
    if (!b || b->type == BodyType::Kinematic || !finite(velocity)) return;
    b->rb->setLinearVelocity(toBt(velocity));
    b->rb->activate(true);
}

glm::vec3 World::angularVelocity(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? toGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void World::setAngularVelocity(BodyId id, const glm::vec3& angularVelocity) {
    BodyRec* b = impl_->body(id);
    if (!b || b->type == BodyType::Kinematic || !finite(angularVelocity)) return;
    b->rb->setAngularVelocity(toBt(angularVelocity));
    b->rb->activate(true);
}

// Adds to a sum that integrate turns into velocity and clears. Waking the body is left to
// integrate as well.
void World::addForce(BodyId id, const glm::vec3& worldForce) {
    if (BodyRec* b = impl_->body(id); b && finite(worldForce)) b->force += worldForce;
}

// Uses the rotation at the time of the call; the force does not turn with the body afterwards.
void World::addRelativeForce(BodyId id, const glm::vec3& localForce) {
    addForce(id, rotation(id) * localForce);
}

void World::addTorque(BodyId id, const glm::vec3& worldTorque) {
    if (BodyRec* b = impl_->body(id); b && finite(worldTorque)) b->torque += worldTorque;
}

void World::addRelativeTorque(BodyId id, const glm::vec3& localTorque) {
    addTorque(id, rotation(id) * localTorque);
}

float World::mass(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->mass : 0.0f;
}

// A kinematic body just stores the value, since its mass in Bullet must stay zero. refreshBody
// picks it up when the body becomes dynamic.
void World::setMass(BodyId id, float mass) {
    BodyRec* b = impl_->body(id);
    if (!b) return;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        reject("body mass must be > 0 kg, got " + std::to_string(mass));
        return;
    }
    b->mass = mass;
    if (b->type == BodyType::Dynamic) {
        // Same rule and fallback as in refreshBody; the two have to agree or the inertia would
        // change at the next refresh.
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (!b->children.empty()) b->compound->calculateLocalInertia(mass, inertia);
        b->rb->setMassProps(mass, inertia);
        b->rb->updateInertiaTensor();
    }
}

float World::linearDrag(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->linearDrag : 0.0f;
}
void World::setLinearDrag(BodyId id, float drag) {
    // Negative values and NaN are ignored, which keeps the divisor 1 + drag * dt in integrate at 1
    // or more.
    if (BodyRec* b = impl_->body(id); b && drag >= 0.0f) b->linearDrag = drag;
}
float World::angularDrag(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->angularDrag : 0.0f;
}
void World::setAngularDrag(BodyId id, float drag) {
    if (BodyRec* b = impl_->body(id); b && drag >= 0.0f) b->angularDrag = drag;
}
bool World::useGravity(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b && b->useGravity;
}
void World::setUseGravity(BodyId id, bool use) {
    if (BodyRec* b = impl_->body(id)) b->useGravity = use;
}
std::uint64_t World::bodyUserData(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->userData : 0;
}
void World::setBodyUserData(BodyId id, std::uint64_t userData) {
    if (BodyRec* b = impl_->body(id)) b->userData = userData;
}

}  // namespace sky::phys
