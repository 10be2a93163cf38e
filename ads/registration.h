// The component types of advertising, consent and the advert demo screen, registered explicitly by the game module.
#pragma once

#include "app/scenedata/registry.h"

/// Registers this library's component types with the scene-data registry.
void registerAdsComponents(sky::data::Registry& registry);
