// The component types of the main menu, the store, the daily bonus and the menu tweens, registered explicitly by the game module.
#pragma once

#include "app/scenedata/registry.h"

/// Registers this library's component types with the scene-data registry.
void registerMenuComponents(sky::data::Registry& registry);
