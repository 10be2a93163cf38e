// A boat zone: the boat on the zone's own object moves only while the player is inside.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"

class BoatZone : public sky::Component {
    SKY_COMPONENT(BoatZone)
public:
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    void setBoatRunning(bool running);
};
