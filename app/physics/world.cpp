// The world's lifetime and its one fixed step.
#include <cmath>
#include <sstream>

#include "app/engine/log.h"
#include "app/physics/internal.h"

namespace sky::phys {

namespace {

// Group and mask test plus: nothing on one body ever meets another part of the same body
// (a vehicle's end triggers sit inside its own chassis).
struct PairFilter : btOverlapFilterCallback {
    // Both group tests must pass, so a pair needs each side to accept the other. A negative user
    // index 2 belongs to no body and skips the same-body test: 7 against 7 is refused, while -1
    // against -1 passes.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int b0 = o0->getUserIndex2();
        return b0 < 0 || b0 != o1->getUserIndex2();
    }
};

}  // namespace

// The table is symmetric, and must stay so: PairFilter checks both directions, so a bit added to
// one group alone has no effect. An unlisted group gets 0 and meets nothing.
int groupMask(int group) {
    switch (group) {
        case kDynamicSolid: return kDynamicSolid | kKinematicSolid | kStaticSolid | kBodyTrigger |
                                   kStaticTrigger;
        case kKinematicSolid: return kDynamicSolid | kBodyTrigger | kStaticTrigger;
        case kStaticSolid: return kDynamicSolid | kBodyTrigger;
        case kBodyTrigger: return kDynamicSolid | kKinematicSolid | kStaticSolid | kBodyTrigger |
                                  kStaticTrigger;
        case kStaticTrigger: return kDynamicSolid | kKinematicSolid | kBodyTrigger;
        default: return 0;
    }
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// A quaternion of almost zero length is refused as well, because it cannot be normalised into a
// rotation.
bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w) && glm::length(q) > 1e-6f;
}
std::string describe(const glm::vec3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}
void reject(const std::string& what) { log::error("physics: " + what); }

World::Impl::Impl() {
    filter = std::make_unique<PairFilter>();
    dw = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    // Gravity, forces and drag are integrated by integrate(); Bullet only solves contacts.
    dw->setGravity(btVector3(0, 0, 0));
    dw->getPairCache()->setOverlapFilterCallback(filter.get());
    // Static colliders never move on their own; their boxes are refreshed when they are set.
    dw->setForceUpdateAllAabbs(false);
}

// Bullet holds raw pointers to all of these objects, so they are taken out of the world while
// their records still exist. Joints go first because removing a constraint also updates the two
// bodies it links.
World::Impl::~Impl() {
    for (std::uint32_t i = 0; i < joints.capacity(); ++i) {
        if (JointRec* j = joints.at(i); j && j->inWorld) dw->removeConstraint(j->constraint.get());
    }
    for (std::uint32_t i = 0; i < bodies.capacity(); ++i) {
        BodyRec* b = bodies.at(i);
        if (!b) continue;
        if (b->vehicleInWorld) dw->removeAction(b->vehicle.get());
        if (b->inWorld) dw->removeRigidBody(b->rb.get());
    }
    for (std::uint32_t i = 0; i < colliders.capacity(); ++i) {
        ColliderRec* c = colliders.at(i);
        if (c && c->object) dw->removeCollisionObject(c->object.get());
    }
}

World::World() : impl_(std::make_unique<Impl>()) {}
World::~World() = default;

void World::setGravity(const glm::vec3& gravity) {
    if (!finite(gravity)) {
        reject("gravity must be finite, got " + describe(gravity));
        return;
    }
    impl_->gravity = gravity;
}
glm::vec3 World::gravity() const { return impl_->gravity; }

void World::step(float dt) {
    Impl& m = *impl_;
    // NaN fails the first test and infinity the second. A refused step returns before anything is
    // touched, so the previous events stay readable.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        reject("step length must be a positive number of seconds");
        return;
    }
    // wheelState() divides by this to turn a per-step angle into a speed.
    m.lastDt = dt;
    // The queued exits become the current list, while the previous step's events land in
    // pendingExits and are cleared on the next line.
    m.events.swap(m.pendingExits);
    m.pendingExits.clear();
    m.integrate(dt);
    for (std::uint32_t i = 0; i < m.bodies.capacity(); ++i) {
        BodyRec* b = m.bodies.at(i);
        if (!b || !b->inWorld) continue;
        m.syncTriggers(*b);
        // Copied before stepSimulation(), whose contact solving changes both velocities.
        b->approachVelocity = b->rb->getLinearVelocity();
        b->approachSpin = b->rb->getAngularVelocity();
    }
    m.forgetTriggerPoints();
    m.syncWheels(dt);
    // maxSubSteps 0: exactly one internal step of dt, no interpolation.
    m.dw->stepSimulation(dt, 0, dt);
    m.collectEvents();
}

// The reference stays bound to the same vector, but its contents are replaced by the next accepted
// step, so copy anything needed for longer.
const std::vector<ContactEvent>& World::events() const { return impl_->events; }

std::size_t World::bodyCount() const { return impl_->bodies.size(); }
std::size_t World::colliderCount() const { return impl_->colliders.size(); }

}  // namespace sky::phys
