#include "flight/landing_gear.h"

#include "app/scenedata/registry.h"

void LandingGear::changeLandingState(bool temp) {
    m_State = temp ? GearState::Raised : GearState::Lowered;
}

void LandingGear::onStart() { m_Animator = object().component<sky::Animator>(); }

void LandingGear::onUpdate() {
    if (m_Animator) m_Animator->setInteger("GearState", static_cast<int>(m_State));
}

SKY_REGISTER_COMPONENT(LandingGear, [](sky::data::TypeBuilder<LandingGear>& t) {
    t.op("changeLandingState", &LandingGear::changeLandingState);
});
