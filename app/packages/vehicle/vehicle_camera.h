// The follow camera of the ground vehicle: trails the player vehicle the game sets, at a
// distance behind and above it, turning with it. It stays where it is until its usable flag
// is switched on (the level switches it on once the objective has been read).
#pragma once

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"

namespace sky {

class VehicleCamera : public Component {
    SKY_COMPONENT(VehicleCamera)
public:
    Ref<SceneObject> playerVehicle;
    bool usable = false;
    float distance = 9.f;     ///< m behind the vehicle
    float height = 4.f;       ///< m above the vehicle's origin
    float lookHeight = 1.5f;  ///< m above the origin the camera looks at
    float followRate = 4.f;   ///< 1/s: how fast the camera closes on its place (real time)

    void setPlayerVehicle(SceneObject* vehicle) { playerVehicle = vehicle; }
    void setUsable(bool on) { usable = on; }
    /// Jumps to the place behind the vehicle at once (no smoothing).
    void snap();

    void onLateUpdate() override;

private:
    bool goal(glm::vec3& position, glm::vec3& lookAt) const;
    void aim(const glm::vec3& position, const glm::vec3& lookAt);
};

}  // namespace sky
