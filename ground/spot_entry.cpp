#include "ground/spot_entry.h"

#include "app/packages/minimap/minimap.h"

#include "app/physics/components.h"
#include "app/scenedata/registry.h"

void SpotEntry::onTriggerEnter(sky::Collider& other) {
    if (latched) return;
    if (other.object().compareTag("FrontTrigger")) {
        frontEntered = true;
        latched = true;
    } else if (other.object().compareTag("BackTrigger")) {
        backEntered = true;
        latched = true;
    }
}

void SpotEntry::onTriggerExit(sky::Collider& other) {
    if (other.object().compareTag("FrontTrigger")) latched = false;
}

void SpotEntry::onDisabled() {
    // The marker belongs to the minimap package, reached by its registered name so that the
    // spot works (without a marker) in builds that leave the minimap out.
    if (auto* marker = object().component<sky::MinimapItem>()) {
        marker->DestroyItem(true);
    }
}

SKY_REGISTER_COMPONENT(SpotEntry, [](sky::data::TypeBuilder<SpotEntry>& t) {
    t.field("backEntered", &SpotEntry::backEntered);
    t.field("frontEntered", &SpotEntry::frontEntered);
    t.field("latched", &SpotEntry::latched);
});
