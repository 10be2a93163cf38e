/*
 * Passes the enabling and disabling of this component on to the roots in its list, skipping empty
 * references.
 */
#include "gameplay/level_environment.h"

#include "app/scenedata/registry.h"

void LevelEnvironment::onEnabled() {
    for (auto& r : roots) {
        if (r) r->setActive(true);
    }
}

void LevelEnvironment::onDisabled() {
    for (auto& r : roots) {
        if (r) r->setActive(false);
    }
}

SKY_REGISTER_COMPONENT(LevelEnvironment, [](sky::data::TypeBuilder<LevelEnvironment>& t) {
    t.field("roots", &LevelEnvironment::roots);
});
