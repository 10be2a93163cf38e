// Colliders: shapes, checks of their definitions, and where they sit in Bullet (a child of
// their body's compound, or an object of their own for static colliders and body triggers).
#include <algorithm>
#include <cassert>

#include "app/engine/log.h"
#include "app/physics/internal.h"

namespace sky::phys {

namespace {

// Names for the messages passed to reject. The last return covers a value outside the enum.
const char* shapeName(ShapeType s) {
    switch (s) {
        case ShapeType::Box: return "box";
        case ShapeType::Sphere: return "sphere";
        case ShapeType::Capsule: return "capsule";
        case ShapeType::Mesh: return "mesh";
        case ShapeType::HeightField: return "height field";
    }
    return "?";
}

// Empty string when the definition is usable, otherwise what is wrong with it.
std::string checkDef(const ColliderDef& d) {
    // Comparisons here are negated so that NaN fails them. buildShape does no checks of its own
    // and depends on what is established here.
    std::string shape = std::string(shapeName(d.shape)) + " collider ";
    if (!finite(d.position) || !finite(d.rotation)) return shape + "pose must be finite";
    if (!(d.material.friction >= 0.0f) || !(d.material.restitution >= 0.0f) ||
        !(d.material.restitution <= 1.0f)) {
        return shape + "material needs friction >= 0 and restitution in [0, 1]";
    }
    switch (d.shape) {
        case ShapeType::Box:
            if (!finite(d.halfExtents) || !(glm::min(d.halfExtents.x,
                                                     glm::min(d.halfExtents.y, d.halfExtents.z)) > 0))
                return shape + "halfExtents must be > 0, got " + describe(d.halfExtents);
            break;
        case ShapeType::Sphere:
        case ShapeType::Capsule:
            if (!(d.radius > 0.0f) || !std::isfinite(d.radius))
                return shape + "radius must be > 0, got " + std::to_string(d.radius);
            if (d.shape == ShapeType::Capsule && (d.axis < 0 || d.axis > 2))
                return shape + "axis must be 0, 1 or 2, got " + std::to_string(d.axis);
            // Any finite height will do, even one below twice the radius, because buildShape
            // clamps the straight part at zero.
            if (d.shape == ShapeType::Capsule && !std::isfinite(d.height))
                return shape + "height must be finite";
            break;
        case ShapeType::Mesh:
            if (d.indices.empty() || d.indices.size() % 3 != 0)
                return shape + "needs three indices per triangle, got " +
                       std::to_string(d.indices.size());
            // Since there is at least one index, an empty vertex list fails here as well.
            // buildShape relies on that when it takes the address of the first vertex.
            for (std::size_t i = 0; i < d.indices.size(); ++i) {
                if (d.indices[i] >= d.vertices.size())
                    return shape + "index " + std::to_string(i) + " is " +
                           std::to_string(d.indices[i]) + ", past the " +
                           std::to_string(d.vertices.size()) + " vertices";
            }
            for (const glm::vec3& v : d.vertices) {
                if (!finite(v)) return shape + "vertices must be finite";
            }
            break;
        case ShapeType::HeightField:
            if (d.samplesX < 2 || d.samplesZ < 2)
                return shape + "needs at least 2 x 2 samples";
            // One factor is widened before multiplying so that the product is computed in size_t
            // and large grids do not wrap in a narrower type.
            if (d.heights.size() != std::size_t(d.samplesX) * d.samplesZ)
                return shape + "has " + std::to_string(d.heights.size()) +
                       " heights, expected samplesX * samplesZ = " +
                       std::to_string(std::size_t(d.samplesX) * d.samplesZ);
            if (!(d.spacing.x > 0.0f) || !(d.spacing.y > 0.0f))
                return shape + "spacing must be > 0";
            for (float h : d.heights) {
                if (!std::isfinite(h)) return shape + "heights must be finite";
            }
            break;
    }
    // Bullet's BVH mesh and height field shapes are meant for objects that do not move, so they
    // are refused on any body, kinematic ones included.
    if ((d.shape == ShapeType::Mesh || d.shape == ShapeType::HeightField) && !d.body.isNull())
        return shape + "can only be static (no body)";
    return {};
}

// Expects a definition that passed checkDef and a record already in its final place, since mesh
// and height field shapes keep pointers into it.
void buildShape(ColliderRec& c, const ColliderDef& d) {
    switch (d.shape) {
        case ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(d.halfExtents));
            // Bullet rounds box edges by the margin; keep it small next to thin boxes.
            float smallest = glm::min(d.halfExtents.x, glm::min(d.halfExtents.y, d.halfExtents.z));
            // A smallest half extent of 0.05 gives a margin of 0.01. From 0.2 upwards the margin
            // stays at 0.04.
            box->setMargin(glm::min(0.04f, 0.2f * smallest));
            c.btShape = std::move(box);
            break;
        }
        case ShapeType::Sphere: c.btShape = std::make_unique<btSphereShape>(d.radius); break;
        case ShapeType::Capsule: {
            // Bullet wants the distance between the cap centres, while height here is the full
            // length. Height 2 and radius 0.5 give 1; height 0.8 with the same radius clamps to 0,
            // which is a sphere.
            float straight = glm::max(0.0f, d.height - 2.0f * d.radius);
            if (d.axis == 0) c.btShape = std::make_unique<btCapsuleShapeX>(d.radius, straight);
            if (d.axis == 1) c.btShape = std::make_unique<btCapsuleShape>(d.radius, straight);
            if (d.axis == 2) c.btShape = std::make_unique<btCapsuleShapeZ>(d.radius, straight);
            break;
        }
        case ShapeType::Mesh: {
            // Bullet's index and vertex array stores pointers and copies nothing, so the collider
            // keeps its own data. These vectors must not be resized or freed while the shape
            // exists.
            c.vertices = d.vertices;
            c.indices.assign(d.indices.begin(), d.indices.end());
            // The strides are in bytes: three ints per triangle and one glm::vec3 per vertex.
            c.meshData = std::make_unique<btTriangleIndexVertexArray>(
                int(c.indices.size() / 3), c.indices.data(), int(3 * sizeof(int)),
                int(c.vertices.size()), &c.vertices[0].x, int(sizeof(glm::vec3)));
            c.btShape = std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true);
            break;
        }
        case ShapeType::HeightField: {
            // Copied for the same reason as mesh data: the height field shape reads the samples
            // through a pointer.
            c.heights = d.heights;
            auto [lo, hi] = std::minmax_element(c.heights.begin(), c.heights.end());
            // A flat field would have bounds of zero thickness, so the top is kept at least 1 mm
            // above the bottom: all samples at 0 give 0 to 0.001.
            float minH = *lo, maxH = glm::max(*hi, *lo + 1e-3f);
            // The 1 selects Y as the up axis, and false leaves the quad diagonals unflipped.
            auto hf = std::make_unique<btHeightfieldTerrainShape>(
                int(d.samplesX), int(d.samplesZ), c.heights.data(), minH, maxH, 1, false);
            // spacing.y is the step along Z; heights are not scaled. For the offset below, 3 x 3
            // samples at spacing 2 with heights 0 to 4 give (2, 2, 2), which puts sample (0, 0)
            // back at the collider's origin.
            hf->setLocalScaling(btVector3(d.spacing.x, 1.0f, d.spacing.y));
            // Bullet centres the field on its bounds; the collider origin is sample (0, 0).
            c.shapeOffset.setOrigin(btVector3(0.5f * (d.samplesX - 1) * d.spacing.x,
                                              0.5f * (minH + maxH),
                                              0.5f * (d.samplesZ - 1) * d.spacing.y));
            c.btShape = std::move(hf);
            break;
        }
    }
}

// Wakes the bodies whose boxes overlap a region, so that a moved static collider is seen by
// bodies that had gone to sleep against it.
struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Called without force, so kinematic bodies keep their state. Standalone colliders are
        // plain collision objects and are passed over.
        if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY) o->activate();
        // Returning true lets the broadphase go on to the next overlap.
        return true;
    }
};

}  // namespace

// Same contract as body(): asserts in debug builds and otherwise returns null for a stale id,
// which callers test for.
ColliderRec* World::Impl::collider(ColliderId id) {
    ColliderRec* c = colliders.get(id);
    assert(c && "stale or null ColliderId");
    return c;
}
const ColliderRec* World::Impl::collider(ColliderId id) const {
    const ColliderRec* c = colliders.get(id);
    assert(c && "stale or null ColliderId");
    return c;
}

// Says whether the collider should be in the world, while placed says whether it is. A static
// collider depends on its own flag alone.
bool World::Impl::colliderLive(const ColliderRec& c) const {
    return c.enabled && (c.body == kNone || bodies.at(c.body)->enabled);
}

// The pose as callers know it, without shapeOffset, so a height field reports the position of its
// first sample and not its middle.
btTransform World::Impl::colliderWorld(const ColliderRec& c) const {
    if (c.body == kNone) return c.pose;
    return bodyTransform(*bodies.at(c.body)) * c.pose;
}

// Takes a pool index that must be in use. For a static collider the body fields keep their
// defaults.
ColliderRef World::Impl::refOf(std::uint32_t ci) const {
    const ColliderRec& c = *colliders.at(ci);
    ColliderRef r;
    r.id = colliders.idAt(ci);
    r.userData = c.userData;
    if (c.body != kNone) {
        r.body = bodies.idAt(c.body);
        r.bodyUserData = bodies.at(c.body)->userData;
    }
    return r;
}

// Gives a static collider or a body trigger its own collision object. The collider must not be
// placed yet, and solid colliders on a body do not belong here because they live in the compound.
void World::Impl::placeStandalone(std::uint32_t ci) {
    ColliderRec& c = *colliders.at(ci);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.btShape.get());
    obj->setUserIndex(static_cast<int>(ci));
    obj->setUserIndex2(c.body == kNone ? -1 : static_cast<int>(c.body));
    int group;
    if (c.body == kNone) {
        obj->setWorldTransform(c.pose * c.shapeOffset);
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        obj->setFriction(c.material.friction);
        obj->setRestitution(c.material.restitution);
        // A static object never needs to be awake; contacts with it are worked out when the other
        // side is active.
        obj->forceActivationState(ISLAND_SLEEPING);
        group = c.trigger ? kStaticTrigger : kStaticSolid;
    } else {
        obj->setWorldTransform(bodyTransform(*bodies.at(c.body)) * c.pose * c.shapeOffset);
        // The trigger follows its body, so it is kinematic rather than static, and it has no
        // contact response so that nothing bounces off it.
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Bullet skips pairs in which both sides are inactive. Keeping the trigger active lets it
        // still detect sleeping bodies.
        obj->forceActivationState(DISABLE_DEACTIVATION);
        group = kBodyTrigger;
    }
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    // Added once flags and transform are set, because Bullet computes the broadphase box from them
    // at this point.
    dw->addCollisionObject(obj.get(), group, groupMask(group));
    c.object = std::move(obj);
    c.placed = true;
}

// Does nothing for a collider that is not placed. For a solid collider on a body it drops the
// pairs and clears the flag, but the shape stays in the compound until the caller runs
// refreshBody.
void World::Impl::unplace(std::uint32_t ci) {
    ColliderRec& c = *colliders.at(ci);
    if (!c.placed) return;
    dropPairsOf(ci);
    if (c.object) {
        // The world holds a raw pointer to the object, so it has to be removed before the reset
        // frees it.
        dw->removeCollisionObject(c.object.get());
        c.object.reset();
    }
    c.placed = false;
}

ColliderId World::createCollider(const ColliderDef& def) {
    Impl& m = *impl_;
    std::string problem = checkDef(def);
    // Looks in the pool directly instead of calling body(), so that a stale id is rejected with a
    // message and does not trip the assert.
    if (problem.empty() && !def.body.isNull() && !m.bodies.get(def.body))
        problem = std::string(shapeName(def.shape)) + " collider names a body that does not exist";
    if (!problem.empty()) {
        reject(problem);
        return {};
    }
    ColliderRec rec;
    rec.shape = def.shape;
    rec.trigger = def.isTrigger;
    rec.enabled = def.enabled;
    rec.body = def.body.isNull() ? kNone : def.body.index;
    rec.pose = toBt(def.position, glm::normalize(def.rotation));
    rec.material = def.material;
    rec.userData = def.userData;
    ColliderId id = m.colliders.insert(std::move(rec));
    // rec has been moved from, so all further work is done on the stored record.
    ColliderRec& c = *m.colliders.get(id);
    buildShape(c, def);  // after the move: meshes point into the collider's own arrays
    // A compound child is just a shape, with no collision object to carry an index, so the
    // collider's index goes on the shape itself.
    c.btShape->setUserIndex(static_cast<int>(id.index));
    if (c.body != kNone) {
        m.bodies.at(c.body)->colliders.push_back(id.index);
        // A trigger adds nothing to the compound or the mass, so the body needs no rebuild. On a
        // disabled body it waits until refreshBody places it.
        if (c.trigger) {
            if (m.colliderLive(c)) m.placeStandalone(id.index);
        } else {
            m.refreshBody(c.body);
        }
    } else if (c.enabled) {
        m.placeStandalone(id.index);
    }
    return id;
}

// The shape is owned by the record, so whatever points to it must let go before the final erase.
void World::destroyCollider(ColliderId id) {
    Impl& m = *impl_;
    ColliderRec* c = m.collider(id);
    if (!c) return;
    m.unplace(id.index);
    if (c->body != kNone) {
        auto& list = m.bodies.at(c->body)->colliders;
        list.erase(std::find(list.begin(), list.end(), id.index));
        std::uint32_t body = c->body;
        bool solid = !c->trigger;
        c->body = kNone;
        // The index has already left the list, so the rebuilt compound lacks this shape. The old
        // compound still points to it until then, which is why the refresh comes before the erase.
        if (solid) m.refreshBody(body);
    }
    m.colliders.erase(id);
}

bool World::isValid(ColliderId id) const { return impl_->colliders.get(id) != nullptr; }

void World::setColliderEnabled(ColliderId id, bool enabled) {
    Impl& m = *impl_;
    ColliderRec* c = m.collider(id);
    if (!c || c->enabled == enabled) return;
    // Done while the collider still counts as enabled, so its pairs are dropped before its state
    // changes.
    if (!enabled) m.unplace(id.index);
    c->enabled = enabled;
    // A solid collider changes the compound and with it the inertia, so the whole body is
    // refreshed, both when enabling and when disabling.
    if (c->body != kNone && !c->trigger) {
        m.refreshBody(c->body);
    } else if (enabled && m.colliderLive(*c)) {
        m.placeStandalone(id.index);
    }
}

bool World::colliderEnabled(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c && c->enabled;
}

// Detaches the collider completely before attaching it again, so moving it to the body it is
// already on works too. A null body makes it static, and the pose is then in world space.
void World::setColliderBody(ColliderId id, BodyId body, const glm::vec3& position,
                            const glm::quat& rotation) {
    Impl& m = *impl_;
    ColliderRec* c = m.collider(id);
    if (!c) return;
    // All checks come before the first change, so a rejected move leaves the collider where it
    // was.
    if (!finite(position) || !finite(rotation) || (!body.isNull() && !m.bodies.get(body))) {
        reject("collider can only move to an existing body at a finite pose");
        return;
    }
    if (!body.isNull() && (c->shape == ShapeType::Mesh || c->shape == ShapeType::HeightField)) {
        reject(std::string(shapeName(c->shape)) + " collider can only be static (no body)");
        return;
    }
    m.unplace(id.index);
    if (c->body != kNone) {
        auto& list = m.bodies.at(c->body)->colliders;
        list.erase(std::find(list.begin(), list.end(), id.index));
        std::uint32_t old = c->body;
        c->body = kNone;
        // Rebuilds the old body without this shape. A trigger was already taken out by unplace.
        if (!c->trigger) m.refreshBody(old);
    }
    c->pose = toBt(position, glm::normalize(rotation));
    c->body = body.isNull() ? kNone : body.index;
    if (c->body != kNone) {
        m.bodies.at(c->body)->colliders.push_back(id.index);
        if (!c->trigger) {
            m.refreshBody(c->body);
            // refreshBody has put the collider into the compound; going on would also give it an
            // object of its own.
            return;
        }
    }
    // Reached by static colliders and body triggers, the two kinds that have their own object.
    if (m.colliderLive(*c)) m.placeStandalone(id.index);
}

void World::setColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl& m = *impl_;
    ColliderRec* c = m.collider(id);
    if (!c || !finite(position) || !finite(rotation)) return;
    c->pose = toBt(position, glm::normalize(rotation));
    // The pose is kept and used when the collider is next placed.
    if (!c->placed) return;
    if (c->object && c->body == kNone) {
        Waker waker;
        btVector3 lo, hi;
        c->object->getCollisionShape()->getAabb(c->object->getWorldTransform(), lo, hi);
        // Wakes bodies around the old place, so that one resting on this collider falls when it
        // moves away. The second test below does the same at the new place, for sleeping bodies it
        // now touches.
        m.broadphase.aabbTest(lo, hi, waker);
        c->object->setWorldTransform(c->pose * c->shapeOffset);
        m.dw->updateSingleAabb(c->object.get());
        c->object->getCollisionShape()->getAabb(c->object->getWorldTransform(), lo, hi);
        m.broadphase.aabbTest(lo, hi, waker);
    } else if (c->object) {
        // Recomputes the transforms of all the body's triggers from their stored poses, this one
        // included.
        m.syncTriggers(*m.bodies.at(c->body));
    } else {
        BodyRec& b = *m.bodies.at(c->body);
        // A placed collider without an object is in the compound, so the search finds it. Its
        // position in children is also its child index in Bullet.
        auto it = std::find(b.children.begin(), b.children.end(), id.index);
        btTransform toCentre(btQuaternion::getIdentity(), toBt(-b.com));
        b.compound->updateChildTransform(int(it - b.children.begin()),
                                         toCentre * c->pose * c->shapeOffset);
        // The compound's bounds may have changed with the child, so the body's broadphase box is
        // brought up to date at once.
        if (b.inWorld) m.dw->updateSingleAabb(b.rb.get());
    }
}

glm::vec3 World::colliderWorldPosition(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? toGlm(impl_->colliderWorld(*c).getOrigin()) : glm::vec3(0.0f);
}

glm::quat World::colliderWorldRotation(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? toGlm(impl_->colliderWorld(*c).getRotation()) : glm::quat(1, 0, 0, 0);
}

ColliderRef World::colliderRef(ColliderId id) const {
    // An invalid id gives an empty reference where asserts are off; refOf itself does no check.
    return impl_->collider(id) ? impl_->refOf(id.index) : ColliderRef{};
}

bool World::isTrigger(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c && c->trigger;
}

void World::setColliderUserData(ColliderId id, std::uint64_t userData) {
    // refOf reads the value when a reference is made, so references handed out earlier keep the
    // old one.
    if (ColliderRec* c = impl_->collider(id)) c->userData = userData;
}

}  // namespace sky::phys
