// The landing gear state the gear button toggles, handed to the aeroplane's animation as the
// integer parameter "GearState" every frame. It has no effect on the flight model.
#pragma once

#include "app/engine/engine.h"
#include "app/packages/animator.h"
#include "core/flight_hooks.h"

class LandingGear : public sky::Component, public sky::LandingGearHooks {
    SKY_COMPONENT(LandingGear)
public:
    enum class GearState { Raised = -1, Lowered = 1 };

    GearState state = GearState::Lowered;
    sky::Ref<sky::Animator> animator;

    /// true raises the gear, false lowers it.
    void setGearRaised(bool temp) override;

    void onStart() override;
    void onUpdate() override;
};
