// The entry latch of a parking spot: remembers which end of the vehicle entered the spot
// first, and takes the spot's minimap marker away when the spot goes.
#pragma once

#include "app/engine/engine.h"

class SpotEntry : public sky::Component {
    SKY_COMPONENT(SpotEntry)
public:
    bool backEntered = false;   ///< the back end entered first
    bool frontEntered = false;  ///< the front end entered first
    bool latched = false;          ///< an entry is latched and the front end has not left since

    /// Type and operation of the minimap marker that sits next to this component.

    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    void onDisabled() override;
    bool wantsUpdate() const override { return false; }
};
