// Ball joints (the hitch between a car and its trailer).
#include <algorithm>
#include <cassert>

#include "app/physics/internal.h"

namespace sky::phys {

// Safe to call repeatedly: inWorld records whether Bullet holds the constraint, so it is never
// added twice or removed when absent.
void World::Impl::syncJoint(JointRec& j) {
    // Bullet's solver must not see a constraint whose body has left the world.
    bool want = bodies.at(j.bodyA)->inWorld && bodies.at(j.bodyB)->inWorld;
    if (want == j.inWorld) return;
    if (want) {
        // The true flag turns off collisions between the two linked bodies.
        dw->addConstraint(j.constraint.get(), true);
    } else {
        dw->removeConstraint(j.constraint.get());
    }
    j.inWorld = want;
}

JointId World::createBallJoint(const BallJointDef& def) {
    Impl& m = *impl_;
    BodyRec* a = m.bodies.get(def.bodyA);
    BodyRec* b = m.bodies.get(def.bodyB);
    if (!a || !b || a == b) {
        reject("ball joint needs two different existing bodies");
        return {};
    }
    if (!finite(def.anchorA) || !finite(def.anchorB)) {
        reject("ball joint anchors must be finite");
        return {};
    }
    JointRec rec;
    rec.bodyA = def.bodyA.index;
    rec.bodyB = def.bodyB.index;
    // Bullet places a body's frame at its centre of mass, so anchors are shifted from the body
    // origin: anchor (0, 0, -2) with centre of mass (0, 0.5, 0) becomes (0, -0.5, -2).
    rec.constraint = std::make_unique<btPoint2PointConstraint>(
        *a->rb, *b->rb, toBt(def.anchorA - a->com), toBt(def.anchorB - b->com));
    JointId id = m.joints.insert(std::move(rec));
    a->joints.push_back(id.index);
    b->joints.push_back(id.index);
    // Enters the world now only if both bodies are in it.
    m.syncJoint(*m.joints.get(id));
    return id;
}

void World::destroyJoint(JointId id) {
    Impl& m = *impl_;
    JointRec* j = m.joints.get(id);
    assert(j && "stale or null JointId");
    if (!j) return;
    // Must precede the erase below, which frees the constraint while Bullet would still point to
    // it.
    if (j->inWorld) m.dw->removeConstraint(j->constraint.get());
    // Both body records must still exist here, so joints go before their bodies.
    for (std::uint32_t bi : {j->bodyA, j->bodyB}) {
        auto& list = m.bodies.at(bi)->joints;
        list.erase(std::remove(list.begin(), list.end(), id.index), list.end());
    }
    m.joints.erase(id);
}

bool World::isValid(JointId id) const { return impl_->joints.get(id) != nullptr; }

}  // namespace sky::phys
