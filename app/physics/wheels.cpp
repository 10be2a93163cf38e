// Raycast wheels. All wheels of one body share a btRaycastVehicle; its suspension and tyre
// settings are kept in physical units here and converted every step, because Bullet scales
// spring and damper by the chassis mass.
#include <algorithm>
#include <cassert>

#include "app/physics/internal.h"

namespace sky::phys {

namespace {

// Wheel rays see solid colliders only and never their own chassis, so a vehicle standing in
// a trigger volume keeps its grip.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld* world, int body) : world_(world), body_(body) {}

    // A null return tells Bullet the wheel is off the ground. On a hit, the fraction sets the
    // suspension length: with rest length 0.3 and radius 0.4 the ray is 0.7 long, so a fraction of
    // 0.8 means 0.56 to the ground and 0.16 of suspension.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        SolidRayCallback cb(from, to, body_);
        world_->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld* world_;
    int body_;
};

// Returns the first problem found, or an empty string when the definition is usable. The tests are
// written as !(x > 0) rather than x <= 0 so that NaN, which fails every comparison, is rejected
// too.
std::string checkWheel(const WheelDef& d) {
    if (!finite(d.position)) return "wheel position must be finite";
    if (!(d.radius > 0.0f)) return "wheel radius must be > 0";
    if (!(d.suspensionRestLength > 0.0f) || !(d.suspensionTravel >= 0.0f))
        return "wheel suspension rest length must be > 0 and travel >= 0";
    if (!(d.springStiffness > 0.0f) || !(d.damperCompression >= 0.0f) ||
        !(d.damperRelaxation >= 0.0f) || !(d.maxSuspensionForce > 0.0f))
        return "wheel spring must be > 0 and dampers >= 0";
    if (!(d.grip >= 0.0f) || !(d.rollInfluence >= 0.0f) || !(d.rollInfluence <= 1.0f))
        return "wheel grip must be >= 0 and roll influence in [0, 1]";
    return {};
}

}  // namespace

// vehicleInWorld records whether the action is registered, which makes repeated calls harmless.
// Bullet does not check for duplicates, so a second addAction would update the vehicle twice per
// step.
void World::Impl::syncVehicleAction(BodyRec& b) {
    bool want = b.vehicle && b.inWorld && b.type == BodyType::Dynamic;
    if (want == b.vehicleInWorld) return;
    if (want) {
        dw->addAction(b.vehicle.get());
    } else {
        dw->removeAction(b.vehicle.get());
    }
    b.vehicleInWorld = want;
}

// Bullet can add wheels to a vehicle but not remove them, so any change to the wheel list builds a
// new vehicle.
void World::Impl::rebuildVehicle(std::uint32_t bi) {
    BodyRec& b = *bodies.at(bi);
    // The world holds a raw pointer to the action, so it must be taken out before reset() destroys
    // the vehicle.
    if (b.vehicleInWorld) dw->removeAction(b.vehicle.get());
    b.vehicleInWorld = false;
    b.vehicle.reset();
    if (b.wheels.empty()) return;
    // Kept across rebuilds, since it depends only on the world and on the body's slot index.
    if (!b.raycaster) b.raycaster = std::make_unique<WheelRaycaster>(dw.get(), int(bi));
    btRaycastVehicle::btVehicleTuning tuning;
    b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.rb.get(), b.raycaster.get());
    b.vehicle->setCoordinateSystem(0, 1, 2);
    int index = 0;
    for (std::uint32_t wi : b.wheels) {
        WheelRec& w = *wheels.at(wi);
        // Axle -x with up +y rolls the wheel along +z.
        b.vehicle->addWheel(toBt(w.def.position - b.com), btVector3(0, -1, 0),
                            btVector3(-1, 0, 0), w.def.suspensionRestLength, w.def.radius,
                            tuning, false);
        // The index is the wheel's position in b.wheels and is renumbered on each rebuild: if the
        // list 4, 7, 9 loses 4, wheel 7 moves from index 1 to 0.
        w.vehicleIndex = index++;
    }
    b.vehicle->resetSuspension();
    syncVehicleAction(b);
}

// Runs before stepSimulation(), because the vehicle action reads these values during the step.
void World::Impl::syncWheels(float dt) {
    for (std::uint32_t i = 0; i < bodies.capacity(); ++i) {
        BodyRec* b = bodies.at(i);
        if (!b || !b->vehicleInWorld) continue;
        for (std::uint32_t wi : b->wheels) {
            const WheelRec& w = *wheels.at(wi);
            btWheelInfo& info = b->vehicle->getWheelInfo(w.vehicleIndex);
            // Bullet multiplies by the mass again: a spring of 30000 N/m on 1500 kg is stored as
            // 20, and 0.1 m of compression gives 20 * 0.1 * 1500 = 3000 N.
            info.m_suspensionStiffness = w.def.springStiffness / b->mass;
            info.m_wheelsDampingCompression = w.def.damperCompression / b->mass;
            info.m_wheelsDampingRelaxation = w.def.damperRelaxation / b->mass;
            info.m_maxSuspensionForce = w.def.maxSuspensionForce;
            // Bullet takes the travel in centimetres, so 0.2 m becomes 20.
            info.m_maxSuspensionTravelCm = w.def.suspensionTravel * 100.0f;
            info.m_frictionSlip = w.def.grip;
            info.m_rollInfluence = w.def.rollInfluence;
            // Bullet ignores the brake on a wheel with drive force; a brake wins instead.
            bool braking = w.brakeTorque > 0.0f;
            // Torque over radius gives the force at the contact: 300 Nm on a 0.3 m wheel is 1000
            // N.
            b->vehicle->applyEngineForce(braking ? 0.0f : w.motorTorque / w.def.radius,
                                         w.vehicleIndex);
            // Bullet takes the brake as the largest impulse for one step, not as a force, hence
            // the dt: 600 Nm on a 0.3 m wheel at 1/60 s gives about 33.3 Ns.
            b->vehicle->setBrake(braking ? w.brakeTorque / w.def.radius * dt : 0.0f,
                                 w.vehicleIndex);
            b->vehicle->setSteeringValue(w.steerAngle, w.vehicleIndex);
        }
    }
}

// Everything is checked before any state changes, so a rejected definition leaves the body as it
// was and returns a null id. Success rebuilds the whole vehicle, which also puts the suspension of
// the body's other wheels back to rest length.
WheelId World::createWheel(const WheelDef& def) {
    Impl& m = *impl_;
    BodyRec* b = m.bodies.get(def.body);
    std::string problem = b ? checkWheel(def) : "wheel names a body that does not exist";
    if (!problem.empty()) {
        reject(problem);
        return {};
    }
    WheelRec rec;
    rec.def = def;
    rec.body = def.body.index;
    WheelId id = m.wheels.insert(std::move(rec));
    b->wheels.push_back(id.index);
    m.rebuildVehicle(def.body.index);
    return id;
}

void World::destroyWheel(WheelId id) {
    Impl& m = *impl_;
    WheelRec* w = m.wheels.get(id);
    assert(w && "stale or null WheelId");
    if (!w) return;
    // Copied now because erasing the wheel ends the life of the record w points to.
    std::uint32_t bi = w->body;
    auto& list = m.bodies.at(bi)->wheels;
    // The index must leave the body's list before the rebuild, which dereferences the wheel record
    // behind each entry.
    list.erase(std::remove(list.begin(), list.end(), id.index), list.end());
    m.wheels.erase(id);
    m.rebuildVehicle(bi);
}

bool World::isValid(WheelId id) const { return impl_->wheels.get(id) != nullptr; }

// Only stores the value; syncWheels() hands it to Bullet at the next step and it stays in force
// until changed. A non-finite torque is ignored and the old one kept.
void World::setWheelMotorTorque(WheelId id, float torque) {
    WheelRec* w = impl_->wheels.get(id);
    assert(w && "stale or null WheelId");
    if (w && std::isfinite(torque)) w->motorTorque = torque;
}

void World::setWheelBrakeTorque(WheelId id, float torque) {
    WheelRec* w = impl_->wheels.get(id);
    assert(w && "stale or null WheelId");
    // A negative torque becomes 0, which means no braking and lets the motor torque through.
    if (w && std::isfinite(torque)) w->brakeTorque = glm::max(0.0f, torque);
}

void World::setWheelSteerAngle(WheelId id, float angle) {
    WheelRec* w = impl_->wheels.get(id);
    assert(w && "stale or null WheelId");
    if (w && std::isfinite(angle)) w->steerAngle = angle;
}

WheelState World::wheelState(WheelId id) const {
    const Impl& m = *impl_;
    const WheelRec* w = m.wheels.get(id);
    assert(w && "stale or null WheelId");
    WheelState s;
    if (!w) return s;
    // createWheel() builds the vehicle even for a body outside the world, so its wheels can still
    // be queried.
    btRaycastVehicle& v = *m.bodies.at(w->body)->vehicle;
    // Bullet's pose update also clears the wheel's contact flag; keep the last ray's result.
    btWheelInfo& info = v.getWheelInfo(w->vehicleIndex);
    // This has to be a copy, since a reference would see the flag cleared. The new pose is stored
    // outside m_raycastInfo, so putting the copy back does not undo it.
    btWheelInfo::RaycastInfo ray = info.m_raycastInfo;
    v.updateWheelTransform(w->vehicleIndex, false);
    info.m_raycastInfo = ray;
    s.position = toGlm(info.m_worldTransform.getOrigin());
    s.rotation = toGlm(info.m_worldTransform.getRotation());
    s.grounded = info.m_raycastInfo.m_isInContact;
    s.contactPoint = toGlm(info.m_raycastInfo.m_contactPointWS);
    s.contactNormal = toGlm(info.m_raycastInfo.m_contactNormalWS);
    s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    s.suspensionForce = info.m_wheelsSuspensionForce;
    // m_deltaRotation is the angle turned in the last step, so it is divided by that step's
    // length: 0.5 rad at 1/60 s is 30 rad/s.
    s.spinVelocity = info.m_deltaRotation / m.lastDt;
    s.skid = info.m_skidInfo;
    s.steerAngle = info.m_steering;
    return s;
}

}  // namespace sky::phys
