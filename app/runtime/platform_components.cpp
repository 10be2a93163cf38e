/*
 * Registers the platform's component types by calling each subsystem's own register function on
 * the one registry it is given.
 */
#include "app/runtime/platform_components.h"

#include "app/audio/components.h"
#include "app/packages/ads/settings.h"
#include "app/packages/animator.h"
#include "app/packages/cameras/follow_camera.h"
#include "app/packages/minimap/minimap.h"
#include "app/packages/paths/paths.h"
#include "app/packages/vehicle/vehicle_component.h"
#include "app/physics/components.h"
#include "app/render/components.h"
#include "app/ui/ui.h"

namespace sky {

// Both the data check and Runtime::init call this just before the game's registerComponents and
// before they create the asset library.
void registerPlatformComponents(data::Registry& registry) {
    ui::registerUiComponents(registry);
    registerRenderComponents(registry);
    registerPhysicsComponents(registry);
    registerAudioComponents(registry);
    registerAnimationComponents(registry);
    registerCameraComponents(registry);
    registerMinimapComponents(registry);
    registerPathComponents(registry);
    registerVehicleComponents(registry);
    ads::registerAdNetworkComponents(registry);
}

}  // namespace sky
