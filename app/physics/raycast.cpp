// Ray casts against solid colliders.
#include <cassert>
#include <utility>

#include "app/physics/internal.h"

namespace sky::phys {

namespace {

// Bullet needs a finite end point; "unlimited" rays stop far beyond any level.
constexpr float kLongestRay = 1.0e5f;

// Exact segment-box intersection (slab method) in the box's frame: fraction along from..to
// and the world normal of the face entered. False when the segment starts inside or misses.
bool rayBox(const btTransform& box, const btVector3& half, const btVector3& from,
            const btVector3& to, btScalar& fraction, btVector3& normal) {
    btTransform inv = box.inverse();
    // In this frame the box spans -half to half on each axis. d covers the whole segment, so the
    // parameters below are already fractions from 0 to 1.
    btVector3 o = inv(from), d = inv(to) - o;
    btScalar lo = -BT_LARGE_FLOAT, hi = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this pair of faces would divide by almost zero. It misses if it
        // lies outside them; otherwise this axis sets no limit.
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (btFabs(o[i]) > half[i]) return false;
            continue;
        }
        // With half 1, o -5 and d 10, the segment enters at 0.4 and leaves at 0.6.
        btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The latest entry over the axes is where the box is entered, and its axis gives the face.
        if (t1 > lo) {
            lo = t1;
            axis = i;
        }
        hi = btMin(hi, t2);
    }
    // No axis is set for a segment of zero length. A negative lo means a start inside or a box
    // behind, lo above hi a miss, and lo above 1 a box beyond the end.
    if (axis < 0 || lo < 0 || lo > hi || lo > 1) return false;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    fraction = lo;
    normal = box.getBasis() * n;
    return true;
}

}  // namespace

// Filters objects and also settles plain boxes here with rayBox. Boxes return false whether hit or
// not, so Bullet does not test them again; other shapes go on to addSingleResult.
bool SolidRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    // -1 means nothing is ignored; without the first test it would match objects whose index is
    // also -1.
    if (ignoreBody_ >= 0 && o->getUserIndex2() == ignoreBody_) return false;
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    auto* box = static_cast<const btBoxShape*>(o->getCollisionShape());
    btScalar fraction;
    btVector3 normal;
    if (rayBox(o->getWorldTransform(), box->getHalfExtentsWithMargin(), m_rayFromWorld,
               m_rayToWorld, fraction, normal) &&
        fraction < m_closestHitFraction) {
        // The method is const in Bullet, yet the hit has to be recorded. The smaller fraction also
        // limits later tests: after a box at 0.4, a sphere at 0.6 no longer counts.
        auto* self = const_cast<SolidRayCallback*>(this);
        self->m_closestHitFraction = fraction;
        self->m_collisionObject = o;
        self->m_hitNormalWorld = normal;
        self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
        // Clears the child left by an earlier compound hit.
        self->childIndex = -1;
    }
    return false;
}

btScalar SolidRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r,
                                           bool normalInWorld) {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const btCollisionObject* o = r.m_collisionObject;
    const btCollisionShape* shape = o->getCollisionShape();
    btTransform t = o->getWorldTransform();
    // For a mesh the same field holds a triangle number, so it is used as a child number only for
    // compounds.
    if (shape->isCompound() && childIndex >= 0) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < compound->getNumChildShapes()) {
            t = t * compound->getChildTransform(childIndex);
            shape = compound->getChildShape(childIndex);
        }
    }
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        auto* box = static_cast<const btBoxShape*>(shape);
        btScalar fraction;
        btVector3 normal;
        if (rayBox(t, box->getHalfExtentsWithMargin(), m_rayFromWorld, m_rayToWorld, fraction,
                   normal)) {
            // Replaces Bullet's values before the base class stores them and derives the hit
            // point. The normal is already in world space, and without the flag it would be
            // rotated again. If rayBox finds no entry, Bullet's values stand.
            r.m_hitFraction = fraction;
            r.m_hitNormalLocal = normal;
            normalInWorld = true;
        }
    }
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
}

std::optional<RayHit> World::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, BodyId ignoreBody) const {
    const Impl& m = *impl_;
    float length = glm::length(direction);
    assert(length > 0.0f && "ray direction must not be zero");
    // Covers builds without assertions; the negated comparisons also reject NaN.
    if (!(length > 0.0f) || !finite(origin) || !(maxDistance > 0.0f)) return std::nullopt;
    float reach = glm::min(maxDistance, kLongestRay);
    glm::vec3 dir = direction / length;
    btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    // A null or unknown body gives -1, so nothing is ignored.
    int ignore = m.bodies.get(ignoreBody) ? static_cast<int>(ignoreBody.index) : -1;
    SolidRayCallback cb(from, to, ignore);
    m.dw->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    std::uint32_t ci = m.colliderOf(cb.m_collisionObject, cb.childIndex);
    if (ci == kNone) return std::nullopt;
    RayHit hit;
    hit.collider = m.refOf(ci);
    // The fraction refers to the shortened ray: 0.25 of a reach of 200 is 50.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    return hit;
}

}  // namespace sky::phys
