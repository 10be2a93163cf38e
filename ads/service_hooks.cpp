// Connects the gameplay controller's service slots to the ads controller, the big banner and
// the analytics wrapper. Runs from a static initialiser, so any program that links this
// library whole has them connected before its first scene.
#include "gameplay/service_hooks.h"

#include "ads/game_services.h"

#include "ads/ads_controller.h"
#include "ads/big_banner_ad.h"
#include "ads/custom_analytics.h"

void connectAdsGameServices() {
    using sky::GameServices;
    GameServices::showBannerad = [] {
        if (auto* ads = AdsController::AdUtility.get()) ads->showBannerad();
    };
    GameServices::DestroyBannerAd = [] {
        if (auto* ads = AdsController::AdUtility.get()) ads->DestroyBannerAd();
    };
    GameServices::ShowInterstitialAd = [] {
        if (auto* ads = AdsController::AdUtility.get()) ads->ShowInterstitialAd();
    };
    GameServices::showBigBannerLeft = [] {
        if (auto* banner = BigBannerAd::Instance()) banner->showBigBanner(BigBannerPosition::Left);
    };
    GameServices::hideBigBanner = [] {
        if (auto* banner = BigBannerAd::Instance()) banner->hideBigBanner();
    };
    GameServices::logLevelStarted = [](const std::string& text, const std::string& level) {
        CustomAnalytics::logLevelStarted(text, level);
    };
    GameServices::logLevelCompleted = [](const std::string& text, const std::string& level) {
        CustomAnalytics::logLevelCompleted(text, level);
    };
    GameServices::logLevelFailed = [](const std::string& text, const std::string& level) {
        CustomAnalytics::logLevelFailed(text, level);
    };
    GameServices::logDesignEvent = [](const std::string& text) {
        CustomAnalytics::logDesignEvent(text);
    };
}

namespace {
const bool kConnected = (connectAdsGameServices(), true);
}  // namespace
