/*
 * Passes the given flag on as the active state of the first child, through one operation
 * registered by name.
 */
#include "ground/fare_dialog_switch.h"

#include "app/scenedata/registry.h"
#include "core/hierarchy.h"

void FareDialogSwitch::setFareDialogShown(bool check) {
    sky::setActive(sky::childPath(&object(), {0}), check);
}

SKY_REGISTER_COMPONENT(FareDialogSwitch, [](sky::data::TypeBuilder<FareDialogSwitch>& t) {
    t.op("setFareDialogShown", &FareDialogSwitch::setFareDialogShown);
});
