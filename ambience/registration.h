// The component types of scene decoration: boats, looks-at, visibility switches, the splash, registered explicitly by the game module.
#pragma once

#include "app/scenedata/registry.h"

/// Registers this library's component types with the scene-data registry.
void registerAmbienceComponents(sky::data::Registry& registry);
