/*
 * Destroys its own object, kVanishDelay after its trigger meets a collider whose object is tagged
 * EnterPoint.
 */
#include "ground/enter_in_bus.h"

#include "app/physics/components.h"
#include "app/scenedata/registry.h"

void EnterInBus::onTriggerEnter(sky::Collider& other) {
    if (other.object().compareTag("EnterPoint")) world().destroy(object(), kVanishDelay);
}

SKY_REGISTER_COMPONENT(EnterInBus, [](sky::data::TypeBuilder<EnterInBus>&) {});
