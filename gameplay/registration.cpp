/*
 * Adds the gameplay component types to the registry it is given, one call per type. A further type
 * needs its header and its own line here.
 */
#include "gameplay/registration.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/level_environment.h"
#include "gameplay/menu_focus_guard.h"
#include "gameplay/play_hold.h"
#include "gameplay/start_event.h"
#include "gameplay/cabin_announcements.h"

void registerGameplayComponents(sky::data::Registry& registry) {
    registry.add<GameplayController>();
    registry.add<LevelEnvironment>();
    registry.add<CabinAnnouncements>();
    registry.add<StartEvent>();
    registry.add<MenuFocusGuard>();
    registry.add<PlayHold>();
}
