#include "app/packages/vehicle/vehicle_camera.h"

#include <cmath>

#include "app/packages/vehicle/vehicle_component.h"

namespace sky {

// Behind the vehicle, or in front of it looking back while it reverses, so a driver backing
// into a bay sees where it is going.
bool VehicleCamera::goal(glm::vec3& position, glm::vec3& lookAt) const {
    const SceneObject* v = playerVehicle.get();
    if (!v) return false;
    const Transform& t = v->transform();
    glm::vec3 back = t.forward();
    back.y = 0;
    if (glm::length(back) < 1e-4f) back = {0, 0, 1};
    back = glm::normalize(back);
    if (reversing_) back = -back;
    position = t.position() - back * distance + glm::vec3(0, height, 0);
    lookAt = t.position() + glm::vec3(0, lookHeight, 0);
    return true;
}

void VehicleCamera::setPlayerVehicle(SceneObject* vehicle) {
    playerVehicle = vehicle;
    reversing_ = false;
    snap();
}

void VehicleCamera::updateReversing() {
    const SceneObject* v = playerVehicle.get();
    const auto* rig = v ? v->component<VehicleRig>() : nullptr;
    if (!rig) return;
    const float speed = rig->speed();
    if (!reversing_ && speed < -reverseSpeed) reversing_ = true;
    if (reversing_ && speed > -0.5f * reverseSpeed) reversing_ = false;
}

void VehicleCamera::aim(const glm::vec3& position, const glm::vec3& lookAt) {
    transform().setPosition(position);
    // Cameras look along their forward (+z), like every other object of the game.
    if (glm::length(lookAt - position) > 1e-4f) transform().lookAt(lookAt);
}

void VehicleCamera::snap() {
    glm::vec3 p, l;
    if (goal(p, l)) aim(p, l);
    if (const SceneObject* v = playerVehicle.get()) lastVehicle_ = v->transform().position();
}

void VehicleCamera::onLateUpdate() {
    if (!usable) return;
    const SceneObject* v = playerVehicle.get();
    if (!v) return;
    updateReversing();
    // A vehicle that jumped (a respawn) gets the camera cut straight behind it, instead of a
    // swing round through a view of its front.
    if (glm::length(v->transform().position() - lastVehicle_) > jumpDistance) {
        reversing_ = false;
        snap();
        return;
    }
    lastVehicle_ = v->transform().position();
    glm::vec3 p, l;
    if (!goal(p, l)) return;
    float dt = static_cast<float>(world().time().unscaledDeltaTime);
    float k = 1.f - std::exp(-followRate * dt);
    aim(orbitTowards(p, k), l);
}

// Closes on the goal round the vehicle: the angle about it, the distance across the ground and
// the height each move a share k of the way. Turning to look back while the vehicle reverses
// swings the camera round at its distance instead of through the vehicle's roof.
glm::vec3 VehicleCamera::orbitTowards(const glm::vec3& goalPosition, float k) const {
    const glm::vec3 centre = playerVehicle->transform().position();
    const glm::vec3 from = transform().position() - centre, to = goalPosition - centre;
    const float fromLength = std::hypot(from.x, from.z), toLength = std::hypot(to.x, to.z);
    if (fromLength < 0.5f || toLength < 0.5f) return glm::mix(transform().position(), goalPosition, k);
    const float a0 = std::atan2(from.z, from.x);
    const float turn = std::remainder(std::atan2(to.z, to.x) - a0, 2.f * glm::pi<float>());
    const float a = a0 + turn * k;
    const float length = glm::mix(fromLength, toLength, k);
    return centre + glm::vec3(std::cos(a) * length, glm::mix(from.y, to.y, k), std::sin(a) * length);
}

SKY_REGISTER_COMPONENT(VehicleCamera, [](data::TypeBuilder<VehicleCamera>& t) {
    t.field("playerVehicle", &VehicleCamera::playerVehicle);
    t.field("usable", &VehicleCamera::usable);
    t.field("distance", &VehicleCamera::distance);
    t.field("height", &VehicleCamera::height);
    t.field("lookHeight", &VehicleCamera::lookHeight);
    t.field("followRate", &VehicleCamera::followRate);
    t.field("reverseSpeed", &VehicleCamera::reverseSpeed);
    t.field("jumpDistance", &VehicleCamera::jumpDistance);
    t.op("setUsable", &VehicleCamera::setUsable);
    t.op("snap", &VehicleCamera::snap);
});

}  // namespace sky
