/*
 * Turns the entry of an object tagged Player into a visible respawn button and a lasting flag,
 * after onStart has made this the current zone.
 */
#include "ground/respawn_zone.h"

#include "app/physics/components.h"
#include "app/scenedata/registry.h"
#include "gameplay/gameplay_controller.h"

void RespawnZone::onStart() {
    instance = this;
    setCurrent(sky::Ref<sky::Component>(this));
}

void RespawnZone::onTriggerEnter(sky::Collider& other) {
    if (!other.object().compareTag("Player"))
        return;
    if (auto* gsh = GameplayController::instance.get()) {
        if (gsh->respawnButton)
            gsh->respawnButton->setActive(true);
    }
    // Outside the controller check, so reached() reports the entry even without a button to show.
    vehicleEntered = true;
}

SKY_REGISTER_COMPONENT(RespawnZone, [](sky::data::TypeBuilder<RespawnZone>& t) {
    t.field("vehicleEntered", &RespawnZone::vehicleEntered);
});
