// The follow camera of the ground vehicle: trails the player vehicle the game sets, at a
// distance behind and above it, turning with it, and looks back from in front of it while it
// reverses. Given a vehicle it jumps behind it at once (never starting inside it), then stays
// there until its usable flag is switched on (the level switches it on once the objective has
// been read). A vehicle that jumps (a respawn) gets a cut, not a swing.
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
    float reverseSpeed = 1.f;  ///< m/s backwards at which the camera turns to look back
    float jumpDistance = 15.f;  ///< m moved in one frame that count as a jump (respawn)

    /// Sets the vehicle and jumps behind it at once.
    void setPlayerVehicle(SceneObject* vehicle);
    bool reversing() const { return reversing_; }
    void setUsable(bool on) { usable = on; }
    /// Jumps to the place behind the vehicle at once (no smoothing).
    void snap();

    void onLateUpdate() override;

private:
    bool goal(glm::vec3& position, glm::vec3& lookAt) const;
    void updateReversing();
    bool reversing_ = false;
    glm::vec3 lastVehicle_{0.f};
    void aim(const glm::vec3& position, const glm::vec3& lookAt);
    glm::vec3 orbitTowards(const glm::vec3& goalPosition, float k) const;
};

}  // namespace sky
