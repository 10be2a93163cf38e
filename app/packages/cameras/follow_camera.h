// A chase camera for the aeroplane: it trails the target from behind and above, eases its
// offset from the target towards that spot so turns and climbs feel smooth (the target's speed
// adds no lag, so the aeroplane keeps its size on screen), and looks a little ahead of it.
#pragma once

#include "app/engine/engine.h"

namespace sky {

class FollowCamera : public Component {
    SKY_COMPONENT(FollowCamera)
public:
    Ref<SceneObject> target;
    float distance = 18.f;     ///< metres behind the target
    float height = 5.f;        ///< metres above it
    float lookAhead = 12.f;    ///< metres in front of the target the camera aims at
    float positionDamping = 4.f;  ///< 1/s: how quickly the camera closes in on its spot
    float rotationDamping = 6.f;
    float minHeightAboveGround = 1.5f;
    float maxDistanceFactor = 1.25f;  ///< never further than this times the chase distance

    /// Sets the target and jumps straight to the chase position.
    void setTarget(SceneObject* t);
    void onLateUpdate() override;

private:
    glm::vec3 desiredPosition(const Transform& t) const;
    glm::vec3 offset_{0.f};  ///< from the target to the camera, eased frame by frame
    bool hasOffset_ = false;
};

/// Registers this library's component types with the scene-data registry.
void registerCameraComponents(data::Registry& registry);

}  // namespace sky
