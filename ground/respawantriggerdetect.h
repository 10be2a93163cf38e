// The respawn zone of a ground-vehicle level: once the player's vehicle has driven into its
// trigger volume, the respawn button is shown and the controller's respawn puts the vehicle
// back at the level's respawn point.
#pragma once

#include "app/engine/engine.h"
#include "core/ground_hooks.h"

class respawantriggerdetect : public sky::Component, public sky::RespawnZoneHooks {
    SKY_COMPONENT(respawantriggerdetect)
public:
    /// The live zone; the last zone to start wins.
    static inline sky::Ref<respawantriggerdetect> instance;
    /// The player's vehicle has entered this zone; never cleared.
    bool trigger = false;

    void onStart() override;
    void onTriggerEnter(sky::Collider& other) override;
    bool reached() const override { return trigger; }
    bool wantsUpdate() const override { return false; }
};
