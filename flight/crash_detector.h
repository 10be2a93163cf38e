// Destroys the aeroplane on any contact with an obstacle whose hierarchy root is tagged
// "Environment": an explosion, the controls taken away, the intact aeroplane swapped for its
// wreck (whose own component requests the level fail a few seconds later).
#pragma once

#include <vector>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "app/scenedata/registry.h"

class CrashDetector : public sky::Component {
    SKY_COMPONENT(CrashDetector)
public:
    sky::data::TemplateRef explosionTemplate;  ///< taken from the controller's explosionTemplate
    sky::data::TemplateRef wreckTemplate;        ///< the wreck
    std::vector<sky::Ref<sky::SceneObject>> disabledOnCrash;

    void onStart() override;
    void onCollisionEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    void crash();
};

/// On each water surface with a trigger volume: the aeroplane's "Body" collider entering it
/// fails the level at once; the aeroplane stays, its engine running down.
class WaterHazard : public sky::Component {
    SKY_COMPONENT(WaterHazard)
public:
    void onTriggerEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
