// Pause zones carried by path-following traffic: the traffic stops while the player is inside
// its volume. `TrafficPauseZone` waits for the player to leave; `TrafficYieldZone` moves on as soon
// as anything at all leaves the volume.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"

namespace sky {
class PathFollower;
}

class TrafficPauseZone : public sky::Component {
    SKY_COMPONENT(TrafficPauseZone)
public:
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};

class TrafficYieldZone : public sky::Component {
    SKY_COMPONENT(TrafficYieldZone)
public:
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
