// One end of a ground vehicle (its front or back trigger): knows whether this end is inside a
// parking-spot volume.
#pragma once

#include "app/engine/engine.h"

class VehicleEnd : public sky::Component {
    SKY_COMPONENT(VehicleEnd)
public:
    /// True while this end trigger touches a spot volume.
    bool inSpot = false;

    void onTriggerStay(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
