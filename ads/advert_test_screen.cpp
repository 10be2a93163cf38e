/*
 * Forwards each button to the ads controller or the big banner and does nothing when that object
 * does not exist. No state is kept here.
 */
#include "ads/advert_test_screen.h"

#include "ads/ads_controller.h"
#include "ads/big_banner_ad.h"
#include "app/scenedata/registry.h"

void AdvertTestScreen::showInterstitial() {
    if (auto* ads = AdsController::instance.get()) ads->showInterstitial();
}

void AdvertTestScreen::showRewarded() {
    // This class does not implement RewardedVideoListener, so when a video is ready,
    // showRewardedAd clears the receiver left by an earlier caller, and the reward ends in a log
    // line.
    if (auto* ads = AdsController::instance.get()) ads->showRewardedAd(this);
}

void AdvertTestScreen::showBanner() {
    if (auto* ads = AdsController::instance.get()) ads->showBanner();
}

void AdvertTestScreen::showLargeBanner() {
    // The overload taking the world can also find and register a banner that has not registered
    // itself yet.
    if (auto* banner = BigBannerAd::current(world())) banner->showBigBanner(BigBannerPosition::Right);
}

void AdvertTestScreen::rewardedVideoComplete() { sky::log::info("Demo: rewarded video complete"); }

SKY_REGISTER_COMPONENT(AdvertTestScreen, [](sky::data::TypeBuilder<AdvertTestScreen>& t) {
    t.op("showInterstitial", &AdvertTestScreen::showInterstitial);
    t.op("showRewarded", &AdvertTestScreen::showRewarded);
    t.op("showBanner", &AdvertTestScreen::showBanner);
    t.op("showLargeBanner", &AdvertTestScreen::showLargeBanner);
    t.op("rewardedVideoComplete", &AdvertTestScreen::rewardedVideoComplete);
});
