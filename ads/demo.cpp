/*
 * Passes each button on to the ads controller or the big banner, and silently skips the call when
 * there is none. It holds no state of its own.
 */
#include "ads/demo.h"

#include "ads/ads_controller.h"
#include "ads/big_banner_ad.h"
#include "app/scenedata/registry.h"

void Demo::showInter() {
    if (auto* ads = AdsController::AdUtility.get()) ads->ShowInterstitialAd();
}

void Demo::showRewarded() {
    // Passes itself as the calling script although it is no reward listener, so finishing the
    // video does not lead to RewardedVideoComplete.
    if (auto* ads = AdsController::AdUtility.get()) ads->ShowRewardedAd(this);
}

void Demo::showBanner() {
    if (auto* ads = AdsController::AdUtility.get()) ads->showBannerad();
}

void Demo::showLargeBanner() {
    if (auto* banner = BigBannerAd::Instance(world())) banner->showBigBanner(BigBannerPosition::Right);
}

void Demo::RewardedVideoComplete() { sky::log::info("Demo: rewarded video complete"); }

SKY_REGISTER_COMPONENT(Demo, [](sky::data::TypeBuilder<Demo>& t) {
    t.op("showInter", &Demo::showInter);
    t.op("showRewarded", &Demo::showRewarded);
    t.op("showBanner", &Demo::showBanner);
    t.op("showLargeBanner", &Demo::showLargeBanner);
    t.op("RewardedVideoComplete", &Demo::RewardedVideoComplete);
});
