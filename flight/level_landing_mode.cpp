/*
 * Copies its own requiresLanding into the LandingRule of the player aeroplane, once, at start; the
 * gameplay controller must therefore know the aeroplane by then.
 */
#include "flight/level_landing_mode.h"

#include "app/engine/log.h"
#include "app/scenedata/registry.h"
#include "flight/landing_rule.h"
#include "flight/level_link.h"

void LevelLandingMode::onStart() {
    sky::SceneObject* plane = sky::flight::player();
    // A missing player and a player without a LandingRule end the same way: an error is logged and
    // no mode changes.
    auto* handler = plane ? plane->component<LandingRule>() : nullptr;
    if (!handler) {
        sky::log::error("LevelLandingMode on '" + object().name() +
                        "': no aeroplane with a level-complete handler to set");
        return;
    }
    handler->requiresLanding = requiresLanding;
}

SKY_REGISTER_COMPONENT(LevelLandingMode, [](sky::data::TypeBuilder<LevelLandingMode>& t) {
    t.field("requiresLanding", &LevelLandingMode::requiresLanding);
});
