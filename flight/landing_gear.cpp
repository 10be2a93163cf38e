/*
 * Stores the gear state when told to and copies it to the animator on each update, as -1 for
 * raised or 1 for lowered.
 */
#include "flight/landing_gear.h"

#include "app/scenedata/registry.h"

void LandingGear::setGearRaised(bool temp) {
    state = temp ? GearState::Raised : GearState::Lowered;
}

void LandingGear::onStart() { animator = object().component<sky::Animator>(); }

void LandingGear::onUpdate() {
    if (animator) animator->setInteger("GearState", static_cast<int>(state));
}

SKY_REGISTER_COMPONENT(LandingGear, [](sky::data::TypeBuilder<LandingGear>& t) {
    t.op("setGearRaised", &LandingGear::setGearRaised);
});
