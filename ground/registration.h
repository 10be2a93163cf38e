// The component types of the ground vehicles, parking, passengers, the fare and the driving bot, registered explicitly by the game module.
#pragma once

#include "app/scenedata/registry.h"

/// Registers this library's component types with the scene-data registry.
void registerGroundComponents(sky::data::Registry& registry);
