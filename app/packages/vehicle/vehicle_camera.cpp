#include "app/packages/vehicle/vehicle_camera.h"

#include <cmath>

namespace sky {

bool VehicleCamera::goal(glm::vec3& position, glm::vec3& lookAt) const {
    const SceneObject* v = playerVehicle.get();
    if (!v) return false;
    const Transform& t = v->transform();
    glm::vec3 back = t.forward();
    back.y = 0;
    if (glm::length(back) < 1e-4f) back = {0, 0, 1};
    back = glm::normalize(back);
    position = t.position() - back * distance + glm::vec3(0, height, 0);
    lookAt = t.position() + glm::vec3(0, lookHeight, 0);
    return true;
}

void VehicleCamera::aim(const glm::vec3& position, const glm::vec3& lookAt) {
    transform().setPosition(position);
    // Cameras look along their forward (+z), like every other object of the game.
    if (glm::length(lookAt - position) > 1e-4f) transform().lookAt(lookAt);
}

void VehicleCamera::snap() {
    glm::vec3 p, l;
    if (goal(p, l)) aim(p, l);
}

void VehicleCamera::onLateUpdate() {
    if (!usable) return;
    glm::vec3 p, l;
    if (!goal(p, l)) return;
    float dt = static_cast<float>(world().time().unscaledDeltaTime);
    float k = 1.f - std::exp(-followRate * dt);
    aim(glm::mix(transform().position(), p, k), l);
}

SKY_REGISTER_COMPONENT(VehicleCamera, [](data::TypeBuilder<VehicleCamera>& t) {
    t.field("playerVehicle", &VehicleCamera::playerVehicle);
    t.field("usable", &VehicleCamera::usable);
    t.field("distance", &VehicleCamera::distance);
    t.field("height", &VehicleCamera::height);
    t.field("lookHeight", &VehicleCamera::lookHeight);
    t.field("followRate", &VehicleCamera::followRate);
    t.op("setUsable", &VehicleCamera::setUsable);
    t.op("snap", &VehicleCamera::snap);
});

}  // namespace sky
