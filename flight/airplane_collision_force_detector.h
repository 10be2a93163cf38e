// Destroys the aeroplane on any contact with an obstacle whose hierarchy root is tagged
// "Environment": an explosion, the controls taken away, the intact aeroplane swapped for its
// wreck (whose own component requests the level fail a few seconds later).
#pragma once

#include <vector>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "app/scenedata/registry.h"

class AirplaneCollisionForce_Detector : public sky::Component {
    SKY_COMPONENT(AirplaneCollisionForce_Detector)
public:
    sky::data::TemplateRef explosionParticles;  ///< taken from the controller's explosionPrefab
    sky::data::TemplateRef damagedPlane;        ///< the wreck
    std::vector<sky::Ref<sky::SceneObject>> toDisable_PlaneStuff;

    void onStart() override;
    void onCollisionEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    void crash();
};

/// On each water surface with a trigger volume: the aeroplane's "Body" collider entering it
/// fails the level at once; the aeroplane stays, its engine running down.
class WaterCollider_Handler : public sky::Component {
    SKY_COMPONENT(WaterCollider_Handler)
public:
    void onTriggerEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
