// A trigger volume in a flight level that, the first time the aeroplane flies into it, opens
// the secondary objective dialog with one of the scene's secondary texts and/or plays the
// pre-landing announcement. Levels place one where the advice matters (the last rings before a
// landing, the entry to a mountain pass).
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"

class AnnouncementZone : public sky::Component {
    SKY_COMPONENT(AnnouncementZone)
public:
    int secondaryObjective = -1;  ///< entry of the controller's `secondaryObjectiveTexts`; -1: no dialog
    bool preLanding = false;      ///< play the pre-landing announcement
    bool done = false;            ///< the aeroplane has been through; nothing happens again

    void onTriggerEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
