// The game's services, connected once per runtime: the gameplay controller's adverts and
// analytics, the chase camera and minimap of the platform packages, and the coin wallet's
// purchases and rewarded video, which the menus carry out.
#include "ads/ads_controller.h"
#include "ads/big_banner_ad.h"
#include "ads/game_analytics.h"
#include "app/packages/cameras/follow_camera.h"
#include "app/packages/minimap/minimap.h"
#include "app/packages/vehicle/vehicle_camera.h"
#include "game/skyport_game.h"
#include "menus/aeroplane_store.h"

namespace sky::game {
namespace {

// Each lambda looks its advert object up when it is called, not when it is connected. The services
// can therefore be filled before any advert object exists, and a call made while there is none
// does nothing.
void connectAdverts(GameServices& s) {
    s.showBanner = [] {
        if (auto* ads = AdsController::instance.get()) ads->showBanner();
    };
    s.destroyBanner = [] {
        if (auto* ads = AdsController::instance.get()) ads->destroyBanner();
    };
    s.showInterstitial = [] {
        if (auto* ads = AdsController::instance.get()) ads->showInterstitial();
    };
    // The listener arrives as a reference and is handed on as a pointer, so the controller gets a
    // non-null listener from this path.
    s.showRewardedAd = [](Component& listener) {
        if (auto* ads = AdsController::instance.get()) ads->showRewardedAd(&listener);
    };
    s.showBigBannerLeft = [] {
        if (auto* banner = BigBannerAd::current()) banner->showBigBanner(BigBannerPosition::Left);
    };
    s.hideBigBanner = [] {
        if (auto* banner = BigBannerAd::current()) banner->hideBigBanner();
    };
}

// These go straight to static functions, so unlike the adverts they need no object lookup.
// SkyportGame::connect gives GameAnalytics its analytics service and store right after installing
// them.
void connectAnalytics(GameServices& s) {
    s.logLevelStarted = [](const std::string& text, const std::string& level) {
        GameAnalytics::logLevelStarted(text, level);
    };
    s.logLevelCompleted = [](const std::string& text, const std::string& level) {
        GameAnalytics::logLevelCompleted(text, level);
    };
    s.logLevelFailed = [](const std::string& text, const std::string& level) {
        GameAnalytics::logLevelFailed(text, level);
    };
    s.logDesignEvent = [](const std::string& text) { GameAnalytics::logDesignEvent(text); };
}

// Callers pass plain scene objects and the component is found here, so gameplay code need not know
// the camera and minimap packages.
void connectCameras(GameServices& s) {
    s.setPlaneCameraTarget = [](SceneObject& camera, SceneObject& target) {
        if (auto* f = camera.component<FollowCamera>()) {
            f->setTarget(&target);
        } else {
            // The target is dropped and the level carries on; the warning names the object that
            // lacks the component.
            log::warn("'" + camera.name() + "' has no FollowCamera to follow the aeroplane");
        }
    };
    s.setVehicleCameraTarget = [](SceneObject& camera, SceneObject& vehicle) {
        if (auto* k = camera.component<VehicleCamera>()) {
            k->setPlayerVehicle(&vehicle);
        } else {
            log::warn("'" + camera.name() + "' has no VehicleCamera to follow the vehicle");
        }
    };
    // Unlike the target setters, this one stays silent when the object has no VehicleCamera.
    s.setVehicleCameraUsable = [](SceneObject& camera, bool usable) {
        if (auto* k = camera.component<VehicleCamera>()) k->setUsable(usable);
    };
    s.setMinimapTarget = [](SceneObject& minimap, SceneObject& target) {
        if (auto* m = minimap.component<Minimap>()) {
            m->setTarget(&target);
        } else {
            log::warn("'" + minimap.name() + "' has no Minimap to track the vehicle");
        }
    };
}

}  // namespace

// Overwrites the service functions one by one without clearing the struct first;
// SkyportGame::connect passes a freshly reset one.
void connectGameServices(GameServices& services) {
    connectAdverts(services);
    connectAnalytics(services);
    connectCameras(services);
    services.buyPlane = [](CoinWallet& wallet, int product) { menus::buyPlane(wallet, product); };
    services.payRewardedVideo = [] { menus::payRewardedVideo(); };
}

}  // namespace sky::game
