// Connects the controller's camera and minimap slots to the platform packages: the chase
// camera follows the aeroplane, the minimap tracks the vehicle.
#include "app/packages/cameras/follow_camera.h"
#include "app/packages/minimap/minimap.h"
#include "app/packages/vehicle/vehicle_camera.h"
#include "gameplay/service_hooks.h"

namespace sky {
namespace {

// Fills four GameServices slots with lambdas that look up the component on each call, so a camera
// or minimap object may gain or lose it between calls.
void connectPlatformPackages() {
    GameServices::setPlaneCameraTarget = [](SceneObject& camera, SceneObject& target) {
        if (auto* f = camera.component<FollowCamera>()) {
            f->setTarget(&target);
        } else {
            log::warn("'" + camera.name() + "' has no FollowCamera to follow the aeroplane");
        }
    };
    GameServices::setVehicleCameraTarget = [](SceneObject& camera, SceneObject& vehicle) {
        if (auto* k = camera.component<VehicleCamera>()) {
            k->setPlayerVehicle(&vehicle);
        } else {
            log::warn("'" + camera.name() + "' has no VehicleCamera to follow the vehicle");
        }
    };
    GameServices::setVehicleCameraUsable = [](SceneObject& camera, bool usable) {
        // Unlike the other slots, this one passes over an object without a VehicleCamera silently.
        if (auto* k = camera.component<VehicleCamera>()) k->setUsable(usable);
    };
    GameServices::setMinimapTarget = [](SceneObject& minimap, SceneObject& target) {
        if (auto* m = minimap.component<Minimap>()) {
            m->setTarget(&target);
        } else {
            log::warn("'" + minimap.name() + "' has no Minimap to track the vehicle");
        }
    };
}

// The comma expression runs the connection during static initialization and gives the constant its
// value. The slots are inline variables from the included header, defined earlier in this
// translation unit, so they are constructed before being filled. It runs once: after
// GameServices::reset() nothing here fills them again.
const bool kConnected = (connectPlatformPackages(), true);

}  // namespace
}  // namespace sky
