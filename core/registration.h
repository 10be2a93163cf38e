// The component types of the shared game state, registered explicitly by the game module.
#pragma once

#include "app/scenedata/registry.h"

/// Registers this library's component types with the scene-data registry.
void registerCoreComponents(sky::data::Registry& registry);
