// Pause zones carried by path-following traffic: the traffic stops while the player is inside
// its volume. `pausemovement` waits for the player to leave; `avoidAccident` moves on as soon
// as anything at all leaves the volume.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"

namespace sky {
class PathFollower;
}

class pausemovement : public sky::Component {
    SKY_COMPONENT(pausemovement)
public:
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};

class avoidAccident : public sky::Component {
    SKY_COMPONENT(avoidAccident)
public:
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
