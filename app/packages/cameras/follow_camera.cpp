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
    offset_ = transform().position() - t->transform().position();
    hasOffset_ = true;
    transform().lookAt(t->transform().position() + t->transform().forward() * lookAhead);
}

void FollowCamera::onLateUpdate() {
    SceneObject* t = target.get();
    if (!t || !t->activeInHierarchy()) return;
    float dt = static_cast<float>(world().time().unscaledDeltaTime * std::max(0.05, world().timeScale()));
    float kp = 1.f - std::exp(-positionDamping * dt);
    float kr = 1.f - std::exp(-rotationDamping * dt);
    // Ease the camera's offset from the target, not its place in the world: easing the place
    // lets the camera fall behind by speed / damping, so a fast aeroplane shrank to a dot.
    // Turns and climbs still swing the view round smoothly.
    const glm::vec3 at = t->transform().position();
    if (!hasOffset_) offset_ = transform().position() - at;
    hasOffset_ = true;
    offset_ = glm::mix(offset_, desiredPosition(t->transform()) - at, kp);
    const float reach = glm::length(offset_), longest = maxDistanceFactor * std::hypot(distance, height);
    if (reach > longest) offset_ *= longest / reach;
    glm::vec3 pos = at + offset_;
    pos.y = std::max(pos.y, minHeightAboveGround);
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
    t.field("maxDistanceFactor", &FollowCamera::maxDistanceFactor);
});

void registerCameraComponents(data::Registry& registry) {
    registry.add<FollowCamera>();
}

}  // namespace sky
