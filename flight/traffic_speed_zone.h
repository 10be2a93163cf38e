// A speed zone for path-following traffic: whatever follows a path and enters takes the
// zone's speed; a zone named "disableplane" also removes it a second later.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"

class TrafficSpeedZone : public sky::Component {
    SKY_COMPONENT(TrafficSpeedZone)
public:
    float speed = 0;  ///< the speed given to path followers

    /// Zones of this exact name remove the traffic they retune.
    static constexpr const char* kRemovalZoneName = "disableplane";
    static constexpr double kRemoveAfter = 1;

    void onTriggerEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
