// The respawn zone of a ground-vehicle level: once the player's vehicle has driven into its
// trigger volume, the respawn button is shown and the controller's respawn puts the vehicle
// back at the level's respawn point.
#pragma once

#include "app/engine/engine.h"
#include "core/ground_hooks.h"

class RespawnZone : public sky::Component, public sky::RespawnZoneHooks {
    SKY_COMPONENT(RespawnZone)
public:
    /// The live zone; the last zone to start wins.
    static inline sky::Ref<RespawnZone> instance;
    /// The player's vehicle has entered this zone; never cleared.
    bool vehicleEntered = false;

    void onStart() override;
    void onTriggerEnter(sky::Collider& other) override;
    bool reached() const override { return vehicleEntered; }
    bool wantsUpdate() const override { return false; }
};
