// The game's services, connected once per runtime: the gameplay controller's adverts and
// analytics, the chase camera and minimap of the platform packages, and the coin wallet's
// purchases and rewarded video, which the menus carry out.
#include "ads/ads_controller.h"
#include "ads/big_banner_ad.h"
#include "ads/custom_analytics.h"
#include "app/packages/cameras/follow_camera.h"
#include "app/packages/minimap/minimap.h"
#include "app/packages/vehicle/vehicle_camera.h"
#include "game/skyport_game.h"
#include "menus/aeroplane_store.h"

namespace sky::game {
namespace {

void connectAdverts(GameServices& s) {
    s.showBannerad = [] {
        if (auto* ads = AdsController::AdUtility.get()) ads->showBannerad();
    };
    s.DestroyBannerAd = [] {
        if (auto* ads = AdsController::AdUtility.get()) ads->DestroyBannerAd();
    };
    s.ShowInterstitialAd = [] {
        if (auto* ads = AdsController::AdUtility.get()) ads->ShowInterstitialAd();
    };
    s.showRewardedAd = [](Component& listener) {
        if (auto* ads = AdsController::AdUtility.get()) ads->ShowRewardedAd(&listener);
    };
    s.showBigBannerLeft = [] {
        if (auto* banner = BigBannerAd::Instance()) banner->showBigBanner(BigBannerPosition::Left);
    };
    s.hideBigBanner = [] {
        if (auto* banner = BigBannerAd::Instance()) banner->hideBigBanner();
    };
}

void connectAnalytics(GameServices& s) {
    s.logLevelStarted = [](const std::string& text, const std::string& level) {
        CustomAnalytics::logLevelStarted(text, level);
    };
    s.logLevelCompleted = [](const std::string& text, const std::string& level) {
        CustomAnalytics::logLevelCompleted(text, level);
    };
    s.logLevelFailed = [](const std::string& text, const std::string& level) {
        CustomAnalytics::logLevelFailed(text, level);
    };
    s.logDesignEvent = [](const std::string& text) { CustomAnalytics::logDesignEvent(text); };
}

void connectCameras(GameServices& s) {
    s.setPlaneCameraTarget = [](SceneObject& camera, SceneObject& target) {
        if (auto* f = camera.component<FollowCamera>()) {
            f->setTarget(&target);
        } else {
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

void connectGameServices(GameServices& services) {
    connectAdverts(services);
    connectAnalytics(services);
    connectCameras(services);
    services.buyProduct = [](MyStoreHandler& wallet, int product) { menus::buyProduct(wallet, product); };
    services.rewardedAdComplete = [] { menus::rewardedAdComplete(); };
}

}  // namespace sky::game
