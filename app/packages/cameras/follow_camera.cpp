#include "app/packages/cameras/follow_camera.h"

#include <cmath>

#include "app/scenedata/registry.h"

namespace sky {

glm::vec3 FollowCamera::desiredPosition(const Transform& t) const {
    // Follow the heading only, not the bank, so a rolling aeroplane does not roll the view.
    glm::vec3 fwd = t.forward();
    glm::vec3 flat(fwd.x, 0.f, fwd.z);
    if (glm::length(flat) < 1e-3f) flat = glm::vec3(0, 0, 1);
    flat = glm::normalize(flat);
    glm::vec3 back = glm::normalize(flat * 0.8f + fwd * 0.2f);
    glm::vec3 p = t.position() - back * distance + glm::vec3(0, height, 0);
    p.y = std::max(p.y, minHeightAboveGround);
    return p;
}

void FollowCamera::setTarget(SceneObject* t) {
    target = t;
    if (!t) return;
    transform().setPosition(desiredPosition(t->transform()));
    transform().lookAt(t->transform().position() + t->transform().forward() * lookAhead);
}

void FollowCamera::onLateUpdate() {
    SceneObject* t = target.get();
    if (!t || !t->activeInHierarchy()) return;
    float dt = static_cast<float>(world().time().unscaledDeltaTime * std::max(0.05, world().timeScale()));
    float kp = 1.f - std::exp(-positionDamping * dt);
    float kr = 1.f - std::exp(-rotationDamping * dt);
    glm::vec3 pos = glm::mix(transform().position(), desiredPosition(t->transform()), kp);
    transform().setPosition(pos);
    glm::vec3 aim = t->transform().position() + t->transform().forward() * lookAhead;
    glm::quat from = transform().rotation();
    transform().lookAt(aim);
    transform().setRotation(glm::slerp(from, transform().rotation(), kr));
}

SKY_REGISTER_COMPONENT(FollowCamera, [](data::TypeBuilder<FollowCamera>& t) {
    t.field("target", &FollowCamera::target);
    t.field("distance", &FollowCamera::distance);
    t.field("height", &FollowCamera::height);
    t.field("lookAhead", &FollowCamera::lookAhead);
    t.field("positionDamping", &FollowCamera::positionDamping);
    t.field("rotationDamping", &FollowCamera::rotationDamping);
    t.field("minHeightAboveGround", &FollowCamera::minHeightAboveGround);
});

void registerCameraComponents(data::Registry& registry) {
    registry.add<FollowCamera>();
}

}  // namespace sky
