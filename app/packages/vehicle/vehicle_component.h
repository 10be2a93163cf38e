// The drivable ground vehicle as components: VehicleRig puts a bus or a car (optionally with
// a camper trailer) on raycast wheels in the physics world and drives it from the player's
// controls; VehiclePedal is an on-screen hold control (gas, reverse, brake, steer) that
// presses the matching virtual button while a finger holds it.
//
// VehicleRig is the vehicle's Rigidbody: game code freezes and releases the vehicle with
// Rigidbody::setKinematic and reads its velocity as with any body, while the chassis body
// itself is the wheeled rig's. Collision and trigger events of the chassis are reported as
// those of `chassisCollider` (a Collider on the vehicle's root kept disabled, so that the
// physics system does not add a second box), i.e. to the components of the vehicle's root.
// Triggers on child objects (end triggers, the entry point) need a kinematic Rigidbody of
// their own to be seen by static volumes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/engine/engine.h"
#include "app/packages/vehicle/vehicle.h"
#include "app/physics/components.h"
#include "app/scenedata/registry.h"

namespace sky {

class VehicleRig : public Rigidbody {
    SKY_COMPONENT(VehicleRig)
public:
    std::string kind = "car";        ///< "car" or "bus": the handling preset
    bool camperTrailer = false;      ///< hitch the camper trailer at start
    Ref<Collider> chassisCollider;   ///< shape and event identity of the chassis
    Ref<Collider> trailerCollider;   ///< event identity of the trailer's body
    std::vector<Ref<SceneObject>> wheels;         ///< visuals: front left, front right, rear left, rear right
    Ref<SceneObject> trailerObject;               ///< follows the trailer body
    std::vector<Ref<SceneObject>> trailerWheels;  ///< visuals: left, right
    bool playerControlled = true;    ///< read the virtual axes and buttons each step
    float topSpeedScale = 1.f;       ///< multiplies the preset's top speed

    /// Names of the virtual controls a player drives with.
    static constexpr const char* kAccelerate = "Accelerate";
    static constexpr const char* kReverse = "Reverse";
    static constexpr const char* kSteerLeft = "SteerLeft";
    static constexpr const char* kSteerRight = "SteerRight";
    static constexpr const char* kBrake = "Brake";
    static constexpr const char* kSteerAxis = "Horizontal";
    static constexpr const char* kThrottleAxis = "Vertical";

    /// Forward speed in m/s (negative in reverse); 0 before the rig exists.
    float speed() const;
    /// The controls applied in the last physics step.
    const vehicle::VehicleControls& appliedControls() const { return applied_; }
    /// The rig (null without a physics system or while disabled).
    vehicle::VehicleRig* rig() const { return rig_.get(); }

    void onEnabled() override;
    void onDisabled() override;
    void onFixedUpdate() override;
    void onUpdate() override;
    bool wantsUpdate() const override { return true; }

private:
    vehicle::VehicleControls readControls() const;
    void writeBack();
    bool movedByGame() const;
    std::unique_ptr<vehicle::VehicleRig> rig_;
    vehicle::VehicleControls applied_;
    glm::vec3 lastPosition_{0.f};
    glm::quat lastRotation_{1, 0, 0, 0};
};

/// Holds a virtual button ("Accelerate", "Reverse", "SteerLeft", "SteerRight", "Brake")
/// while the Button on the same object is pressed.
class VehiclePedal : public Component {
    SKY_COMPONENT(VehiclePedal)
public:
    std::string button = "Accelerate";

    void onCreated() override;
    void onDisabled() override;
    bool wantsUpdate() const override { return false; }

private:
    void hold(bool held);
    bool holding_ = false;
};

/// Registers this library's component types with the scene-data registry.
void registerVehicleComponents(data::Registry& registry);

}  // namespace sky
