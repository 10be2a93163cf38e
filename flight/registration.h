// The component types of the aeroplane, its controls, zones, rings, cutscenes and the autopilot, registered explicitly by the game module.
#pragma once

#include "app/scenedata/registry.h"

/// Registers this library's component types with the scene-data registry.
void registerFlightComponents(sky::data::Registry& registry);
