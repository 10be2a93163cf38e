/*
 * Keeps a simulated vehicle and its scene objects in step. Enabling builds the rig from a preset
 * at the object's transform. Each fixed step compares that transform with the pose last written,
 * teleports the rig if they differ, then matches the frozen state, feeds in the controls, updates
 * the rig and copies the poses back. Pedals set buttons in the shared InputState, from which the
 * rig reads its controls.
 */
#include "app/packages/vehicle/vehicle_component.h"

#include <algorithm>
#include <cmath>

#include "app/input/input.h"
#include "app/packages/vehicle/vehicle_camera.h"
#include "app/physics/physics_system.h"
#include "app/ui/ui.h"

namespace sky {

namespace {

constexpr float kPoseTolerance = 1e-4f;

vehicle::VehicleDef presetFor(const std::string& kind, const Collider* chassis) {
    vehicle::VehicleDef def = kind == "bus" ? vehicle::VehicleDef::bus() : vehicle::VehicleDef::car();
    if (kind != "bus" && kind != "car") log::error("VehicleRig: unknown kind '" + kind + "', using car");
    if (chassis) {
        // The collider stores full edge lengths and the definition wants halves, so a width of 2 m
        // becomes 1 m.
        def.chassisHalfExtents = 0.5f * chassis->size;
        def.chassisCenter = chassis->center;
        def.userData = chassis->id().key();
    }
    return def;
}

void place(const Ref<SceneObject>& target, const vehicle::Pose& pose) {
    if (SceneObject* o = target.get()) {
        o->transform().setPosition(pose.position);
        o->transform().setRotation(pose.rotation);
    }
}

}  // namespace

void VehicleRig::onEnabled() {
    // Deliberately not Rigidbody::onEnabled: the chassis body is the rig's, not the system's.
    auto* physics = world().service<PhysicsSystem>();
    if (!physics) {
        log::warn("VehicleRig on '" + object().name() + "': no physics system; the vehicle stands still");
        return;
    }
    vehicle::VehicleDef def = presetFor(kind, chassisCollider.get());
    // The floor keeps top speed above zero, because the rig divides by it: a scale of 0 still
    // leaves the car 3.15 m/s.
    def.topSpeed *= std::max(0.1f, topSpeedScale);
    vehicle::Pose pose{transform().position(), transform().rotation()};
    rig_ = std::make_unique<vehicle::VehicleRig>(physics->bullet(), def, pose);
    if (camperTrailer) {
        vehicle::TrailerDef trailer = vehicle::TrailerDef::camper();
        if (trailerCollider) trailer.userData = trailerCollider->id().key();
        rig_->attachTrailer(trailer);
    }
    handle = rig_->body().key();
    if (isKinematic) rig_->setFrozen(true);
    // Records the starting pose too; without it the first fixed step would compare against the
    // default pose and could teleport the rig.
    writeBack();
}

void VehicleRig::onDisabled() {
    // The rig's destructor destroys the body that handle names, so both are cleared together.
    rig_.reset();
    handle = 0;
}

float VehicleRig::speed() const { return rig_ ? rig_->speed() : 0.f; }

vehicle::VehicleControls VehicleRig::readControls() const {
    vehicle::VehicleControls c;
    auto* in = world().service<input::InputState>();
    if (!in) return c;
    float steer = in->axis(kSteerAxis);
    if (in->buttonHeld(kSteerLeft)) steer -= 1;
    if (in->buttonHeld(kSteerRight)) steer += 1;
    float throttle = in->axis(kThrottleAxis);
    if (in->buttonHeld(kAccelerate)) throttle += 1;
    if (in->buttonHeld(kReverse)) throttle -= 1;
    // Axis and buttons are summed before clamping: left and right held together cancel out, and an
    // axis of 0.6 plus the right button gives 1, not 1.6.
    c.steer = std::clamp(steer, -1.f, 1.f);
    c.throttle = std::clamp(throttle, -1.f, 1.f);
    c.brake = in->buttonHeld(kBrake) ? 1.f : 0.f;
    return c;
}

bool VehicleRig::movedByGame() const {
    const Transform& t = transform();
    // The absolute value is needed because q and -q are the same rotation. The dot product is the
    // cosine of half the angle, so the limit is about 0.0028 rad; smaller changes are overwritten
    // by the next write-back.
    return glm::length(t.position() - lastPosition_) > kPoseTolerance ||
           std::abs(glm::dot(t.rotation(), lastRotation_)) < 1.f - 1e-6f;
}

void VehicleRig::writeBack() {
    if (!rig_) return;
    place(Ref<SceneObject>(&object()), rig_->chassisPose());
    // Visuals beyond the fourth are left alone, and place skips empty references.
    for (std::size_t i = 0; i < wheels.size() && i < 4; ++i) place(wheels[i], rig_->wheelPose(i));
    if (rig_->hasTrailer()) {
        place(trailerObject, rig_->trailerPose());
        for (std::size_t i = 0; i < trailerWheels.size() && i < 2; ++i) {
            place(trailerWheels[i], rig_->trailerWheelPose(i));
        }
    }
    // Read back from the transform, not the rig, so movedByGame compares like with like.
    lastPosition_ = transform().position();
    lastRotation_ = transform().rotation();
}

void VehicleRig::onFixedUpdate() {
    if (!rig_) return;
    // Game code moves the vehicle by its transform (a respawn): the rig follows, at rest.
    if (movedByGame()) rig_->teleport({transform().position(), transform().rotation()});
    // Polled here, so a change of isKinematic takes effect at the next fixed step, ahead of
    // update, which ignores the controls of a frozen rig.
    if (isKinematic != rig_->frozen()) rig_->setFrozen(isKinematic);
    applied_ = playerControlled ? readControls() : vehicle::VehicleControls{};
    rig_->setControls(applied_);
    rig_->update(static_cast<float>(Time::kFixedStep));
    writeBack();
}

void VehicleRig::onUpdate() { writeBack(); }

// --- on-screen pedals ------------------------------------------------------------------------

void VehiclePedal::onCreated() {
    auto* b = object().component<ui::Button>();
    if (!b) {
        log::error("VehiclePedal on '" + object().name() + "': no Button on the same object");
        return;
    }
    Ref<VehiclePedal> self(this);
    b->addPressListener([self] { if (self) self->hold(true); });
    b->addReleaseListener([self] { if (self) self->hold(false); });
}

void VehiclePedal::onDisabled() {
    // A pedal disabled while held has to let go itself, or its button could stay pressed in
    // InputState with no release to clear it.
    if (holding_) hold(false);
}

void VehiclePedal::hold(bool held) {
    holding_ = held;
    if (auto* in = world().service<input::InputState>()) in->setButton(button, held);
}

SKY_REGISTER_COMPONENT(VehicleRig, [](data::TypeBuilder<VehicleRig>& t) {
    t.field("kind", &VehicleRig::kind);
    t.field("camperTrailer", &VehicleRig::camperTrailer);
    t.field("chassisCollider", &VehicleRig::chassisCollider);
    t.field("trailerCollider", &VehicleRig::trailerCollider);
    t.field("wheels", &VehicleRig::wheels);
    t.field("trailerObject", &VehicleRig::trailerObject);
    t.field("trailerWheels", &VehicleRig::trailerWheels);
    t.field("playerControlled", &VehicleRig::playerControlled);
    t.field("topSpeedScale", &VehicleRig::topSpeedScale);
});

SKY_REGISTER_COMPONENT(VehiclePedal, [](data::TypeBuilder<VehiclePedal>& t) {
    t.field("button", &VehiclePedal::button);
});

void registerVehicleComponents(data::Registry& registry) {
    registry.add<VehicleRig>();
    registry.add<VehiclePedal>();
    registry.add<VehicleCamera>();
}

}  // namespace sky
