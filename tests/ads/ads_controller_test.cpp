/*
 * Tests how AdsController starts up, shows and reloads adverts, pays rewards and answers the hooks
 * gameplay calls. Two steps matter: network.advance moves the network's time and queues what it
 * reports, and world.frame lets the main thread take those reports and run its timers. settle does
 * both in that order, so a test that needs a report to wait calls network.advance alone.
 * AdsController::instance and isInitialized are static and outlive a test, which is why a world
 * resets isInitialized before it creates its controller.
 */
#include <thread>

#include "ads_fixture.h"
#include "game/skyport_game.h"
#include "core/game_services.h"

using sky::log::capturedContains;

TEST(AdsController, FirstInstanceWinsAndSurvivesSceneLoads) {
    AdsWorld w;
    // The copy is created inside a frame, and by the end of that frame its whole object is gone,
    // not just the component, so the lookup by name finds nothing.
    w.addDuringFrame<AdsController>("Ads copy");
    EXPECT_EQ(AdsController::instance.get(), w.ads);
    EXPECT_EQ(w.world.findByName("Ads copy"), nullptr);
    w.world.loadScene(1);
    EXPECT_EQ(AdsController::instance.get(), w.ads);
}

TEST(AdsController, InitialisationShowsTheAppOpenAdvertAndPreparesEveryFormat) {
    AdsWorld w;
    sky::log::startCapture();
    // Consent is stored at once, but completion has to wait: the network needs 0.2 s and a frame
    // must then deliver the result, so initialized() is still false.
    w.ads->initialize(false);
    EXPECT_FALSE(w.ads->consentStatus);
    EXPECT_FALSE(AdsController::initialized());
    // 0.3 s covers the 0.2 s start-up delay. The requests leave in this frame, so their 0.5 s
    // loads end during the settle(0.5) below, and the loading overlay is up in between.
    w.settle(0.3);  // initialisation completes; start-up requests go out on the main thread
    EXPECT_TRUE(AdsController::initialized());
    EXPECT_TRUE(w.loading->activeSelf());
    EXPECT_TRUE(capturedContains("AppOpen"));
    EXPECT_TRUE(w.network.appPauseOnBackground());
    w.settle(0.5);  // everything loads; the app-open advert shows at once
    EXPECT_FALSE(w.loading->activeSelf());
    EXPECT_TRUE(capturedContains("AppOpenAd loaded. Please background the app and return."));
    // The advert was shown in the previous frame; its presented and paid reports need another
    // frame to reach the controller.
    w.settle(0);
    EXPECT_TRUE(w.ads->isShowingAppOpenAd);
    EXPECT_TRUE(capturedContains("AppOpenAd presented."));
    EXPECT_TRUE(capturedContains("AppOpenAd received a paid event. (currency: USD, value: 1500"));
    EXPECT_TRUE(w.interstitialReady());
    EXPECT_TRUE(w.ads->rewardedAd->isLoaded());
    EXPECT_TRUE(w.network.closeFullScreen());
    w.settle(0);
    EXPECT_TRUE(capturedContains("AppOpenAd dismissed."));
    EXPECT_FALSE(w.ads->isShowingAppOpenAd);
    EXPECT_EQ(w.ads->appOpenAd, nullptr);

    // A second initialisation completing later changes nothing.
    w.ads->initialize(true);
    w.settle();
    EXPECT_EQ(w.network.showing().size(), 1u);  // just the banner
    sky::log::stopCapture();
}

TEST(AdsController, AFailedAppOpenLoadHidesTheOverlayAndIsNotRetried) {
    AdsWorld w;
    w.network.injectFailure(sky::ads::AdFormat::AppOpen);
    sky::log::startCapture();
    w.ads->initialize(true);
    w.settle(0.3);
    w.settle(0.5);
    EXPECT_TRUE(capturedContains("AppOpenAd load failed, error: Injected failure"));
    EXPECT_FALSE(w.loading->activeSelf());
    // 600 frames are 10 s of game time, about twice the cool-down measured in
    // InterstitialCoolDownRunsInScaledTime, so a flag that is still false is not merely waiting
    // for that timer.
    for (int i = 0; i < 600; ++i) w.world.frame(1.0 / 60);
    EXPECT_FALSE(w.ads->canShowAppOpen);
    sky::log::stopCapture();
}

TEST(AdsController, RewardReachesTheRequesterOnceOnTheMainThread) {
    AdsWorld w;
    w.initialise();
    auto& listener = w.world.createObject("Menu").addComponent<CountingListener>();
    ASSERT_TRUE(w.ads->showRewardedAd(&listener));
    // The worker fires opening, the reward and (after the close) closed while the main thread
    // keeps running frames.
    std::thread player([&] {
        w.network.advance(5);
        w.network.closeFullScreen();
        w.network.advance(0);
    });
    for (int i = 0; i < 200; ++i) w.world.frame(1.0 / 60);
    // The 200 frames may end before or after the player thread does. Joining it and running one
    // more frame picks up whatever was still queued before the count is read.
    player.join();
    w.settle(0);
    EXPECT_EQ(listener.rewards, 1);
    EXPECT_EQ(listener.thread, std::this_thread::get_id());
    w.settle();  // the next video loads after the close
    w.settle();
    EXPECT_TRUE(w.ads->rewardedAd->isLoaded());
    EXPECT_EQ(listener.rewards, 1);
}

TEST(AdsController, ClosingAVideoEarlyPaysNothingAndLoadsTheNext) {
    AdsWorld w;
    w.initialise();
    auto& listener = w.world.createObject("Menu").addComponent<CountingListener>();
    auto first = w.ads->rewardedAd;
    ASSERT_TRUE(w.ads->showRewardedAd(&listener));
    // 2 s is too short for this video to pay, while the 5 s used in the other tests is long
    // enough.
    w.settle(2);
    EXPECT_TRUE(w.network.closeFullScreen());
    w.settle(10);
    w.settle(1);
    EXPECT_EQ(listener.rewards, 0);
    EXPECT_NE(w.ads->rewardedAd, first);
    EXPECT_TRUE(w.ads->rewardedAd->isLoaded());
}

TEST(AdsController, EachRewardGoesToTheComponentThatRequestedThatVideo) {
    AdsWorld w;
    w.initialise();
    auto& menu = w.world.createObject("Menu").addComponent<CountingListener>();
    auto& store = w.world.createObject("Store").addComponent<CountingListener>();
    ASSERT_TRUE(w.ads->showRewardedAd(&menu));
    w.network.advance(5);  // the reward is fired but not yet taken by the main thread
    // The pending reward is taken in the first frame of closeAndReload, with menu still the
    // receiver. Its second settle then gives the next video the 0.5 s it needs to load.
    w.closeAndReload();
    ASSERT_TRUE(w.ads->showRewardedAd(&store));
    w.settle(5);
    EXPECT_EQ(menu.rewards, 1);
    EXPECT_EQ(store.rewards, 1);
}

TEST(AdsController, RequestsByNonListenersClearTheReceiver) {
    AdsWorld w;
    w.initialise();
    auto& menu = w.world.createObject("Menu").addComponent<CountingListener>();
    auto& demo = w.world.createObject("AdvertTestScreen").addComponent<NotAListener>();
    ASSERT_TRUE(w.ads->showRewardedAd(&menu));
    w.settle(5);
    w.closeAndReload();
    sky::log::startCapture();
    // The caller is a component but no RewardedVideoListener, so the video still plays but nobody
    // is left to pay. Keeping the old receiver would pay menu a second time for a video it did not
    // ask for.
    ASSERT_TRUE(w.ads->showRewardedAd(&demo));
    EXPECT_FALSE(w.ads->nextRewardReceiver);
    w.settle(5);
    EXPECT_TRUE(capturedContains("PromoRelay::Rewarded Video Complete User Shall be rewarded"));
    EXPECT_TRUE(capturedContains(
        "PromoRelay::Call Back Object is Null, Cant Reward Users. Needs a Fix in Code."));
    EXPECT_EQ(menu.rewards, 1);
    sky::log::stopCapture();
}

TEST(AdsController, ARequestWithoutACallerKeepsThePreviousReceiver) {
    AdsWorld w;
    w.initialise();
    auto& menu = w.world.createObject("Menu").addComponent<CountingListener>();
    ASSERT_TRUE(w.ads->showRewardedAd(&menu));
    w.settle(5);
    w.closeAndReload();
    // Null is treated differently from a non-listener: the receiver is left alone, so menu is paid
    // again and its count goes from 1 to 2.
    ASSERT_TRUE(w.ads->showRewardedAd(nullptr));
    w.settle(5);
    EXPECT_EQ(menu.rewards, 2);
}

TEST(AdsController, AVideoThatIsNotLoadedIsRequestedAgain) {
    AdsWorld w;
    auto& menu = w.world.createObject("Menu").addComponent<CountingListener>();
    sky::log::startCapture();
    EXPECT_FALSE(w.ads->showRewardedAd(&menu));  // before initialisation: nothing exists
    EXPECT_TRUE(capturedContains("PromoRelay::Cant Show Rewarded Video, Ad not Loaded Yet."));
    EXPECT_TRUE(capturedContains("Requesting Rewarded Ad."));
    sky::log::stopCapture();
    // The refused call has already requested a video, even without initialize, and 1 s of network
    // time covers the 0.5 s load.
    w.settle();
    EXPECT_TRUE(w.ads->showRewardedAd(&menu));
}

TEST(AdsController, TwoInterstitialRequestsInARowFindTheSecondNotReady) {
    AdsWorld w;
    w.initialise();
    ASSERT_TRUE(w.ads->interstitialAd->isLoaded());
    sky::log::startCapture();
    // Showing uses up the loaded advert and at once puts a new one, still loading, in
    // interstitialAd. No network time passes before the second call, so it finds that one not
    // ready and replaces it again, which is why third is no longer current.
    w.ads->showInterstitial();
    EXPECT_FALSE(capturedContains("Interstitial ad is not ready yet"));
    auto third = w.ads->interstitialAd;
    w.ads->showInterstitial();
    EXPECT_TRUE(capturedContains("Interstitial ad is not ready yet"));
    EXPECT_NE(w.ads->interstitialAd, third);
    sky::log::stopCapture();
    ASSERT_EQ(w.network.showing().back().format, sky::ads::AdFormat::Interstitial);
    // The shown interstitial was replaced at once, yet it stays until closed and its
    // start-up closed handler requests another one.
    w.settle(3);
    auto fourth = w.ads->interstitialAd;
    sky::log::startCapture();
    EXPECT_TRUE(w.network.closeFullScreen());
    w.settle(0);
    EXPECT_TRUE(capturedContains("PromoRelay::HandleRewardBasedVideoClosed event received"));
    EXPECT_NE(w.ads->interstitialAd, fourth);
    sky::log::stopCapture();
}

TEST(AdsController, InterstitialCoolDownRunsInScaledTime) {
    AdsWorld w;
    w.initialise();
    for (int i = 0; i < 360; ++i) w.world.frame(1.0 / 60);  // the app-open cool-down ends
    ASSERT_TRUE(w.ads->canShowAppOpen);
    w.ads->showInterstitial();
    EXPECT_FALSE(w.ads->canShowAppOpen);
    EXPECT_NE(w.ads->appOpenCooldown, 0u);
    w.world.setTimeScale(1e-7);  // the near-pause of the pause dialog
    // 10 s of frames at this scale add only about 0.000001 s of game time. A timer on unscaled
    // time would have run out here.
    for (int i = 0; i < 600; ++i) w.world.frame(1.0 / 60);
    EXPECT_FALSE(w.ads->canShowAppOpen);
    w.world.setTimeScale(1);
    // 299 frames make about 4.98 s and 302 make about 5.03 s, which brackets a cool-down of 5 s
    // and leaves a little room for rounding.
    for (int i = 0; i < 299; ++i) w.world.frame(1.0 / 60);
    EXPECT_FALSE(w.ads->canShowAppOpen);
    for (int i = 0; i < 3; ++i) w.world.frame(1.0 / 60);
    EXPECT_TRUE(w.ads->canShowAppOpen);
    EXPECT_EQ(w.ads->appOpenCooldown, 0u);
}

TEST(AdsController, BannerRequestsReplaceTheBanner) {
    AdsWorld w;
    w.initialise();
    ASSERT_EQ(w.network.showing().size(), 1u);
    auto first = w.ads->bannerView;
    // The old view has to be destroyed when it is replaced, or two banners would be showing once
    // the new one has loaded.
    w.ads->showBanner();
    w.settle();
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_EQ(w.network.showing().size(), 1u);
    w.ads->destroyBanner();
    EXPECT_TRUE(w.network.showing().empty());
    w.ads->destroyBanner();  // a second destroy does no harm
}

TEST(AdsController, WithoutANetworkRequestsDoNothing) {
    sky::World world;
    sky::log::setQuiet(true);
    // This world is built without AdsWorld, so the static flag must be cleared by hand, or a true
    // left by an earlier test would fail the last check.
    AdsController::isInitialized = false;
    auto& ads = world.createObject("Ads").addComponent<AdsController>();
    ads.initialize(true);
    ads.showBanner();
    ads.showInterstitial();
    EXPECT_FALSE(ads.showRewardedAd(nullptr));
    world.frame(1.0 / 60);
    EXPECT_FALSE(AdsController::initialized());
}

TEST(AdsController, GameplayHooksReachTheController) {
    AdsWorld w;
    w.initialise();
    sky::GameServices services;
    // No controller is passed in, so the hooks have to find the current one themselves.
    sky::game::connectGameServices(services);
    ASSERT_TRUE(services.destroyBanner);
    services.destroyBanner();
    EXPECT_TRUE(w.network.showing().empty());
    services.showBanner();
    w.settle();
    EXPECT_EQ(w.network.showing().size(), 1u);

    services.showInterstitial();
    w.settle(0);
    EXPECT_EQ(w.network.showing().back().format, sky::ads::AdFormat::Interstitial);
}
