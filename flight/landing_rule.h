// Ends a flight level in a target zone (a trigger tagged "LevelComplete_Call"): on entry in
// fly-through mode, or once slow enough inside it in landing mode. A camera at the zone then
// watches the aeroplane for a few seconds before the level-complete dialog is requested.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"

class LandingRule : public sky::Component {
    SKY_COMPONENT(LandingRule)
public:
    bool completionStarted = false;      ///< a completion has started
    bool requiresLanding = false;  ///< false: fly-through, true: landing

    /// Squared landing speed limit for a level: 100 up to level 5, 50 from level 6.
    static float landingSpeedLimitSquared(int level) { return level <= 5 ? 100.f : 50.f; }

    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerStay(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    sky::Sequence flyThrough(sky::Ref<sky::SceneObject> zone);
    sky::Sequence landing(sky::Ref<sky::SceneObject> zone);
};
