// The component types of the gameplay controller, the level environments and the voice-overs, registered explicitly by the game module.
#pragma once

#include "app/scenedata/registry.h"

/// Registers this library's component types with the scene-data registry.
void registerGameplayComponents(sky::data::Registry& registry);
