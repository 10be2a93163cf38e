/*
 * Requests, shows and replaces the banner, interstitial and rewarded adverts of the network
 * service. initialize leads, once the network has reported back, to attachStartupHandlers, which
 * makes the first request for each format; from then on showing or closing an advert triggers the
 * next request. Handlers built with onMain hop to the main thread before they touch the
 * controller, so its fields need no lock. A reward travels from showRewardedAd through a cell
 * shared with that video's handler to rewardEarned. Each request looks the network up again and
 * gives up quietly when there is none.
 */
#include "ads/ads_controller.h"

#include "core/rewarded_video_listener.h"
#include "app/scenedata/registry.h"

using sky::ads::AdError;

void AdsController::log(const std::string& msg) { sky::log::info("PromoRelay::" + msg); }

void AdsController::onCreated() {
    if (!instance) {
        instance = this;
        object().keepOnSceneLoad();
    } else if (instance.get() != this) {
        // The comparison above matters when onCreated meets the controller that is already
        // registered: it must not destroy its own object.
        world().destroy(object());
    }
}

sky::ads::AdNetwork* AdsController::network() const {
    auto* n = world().service<sky::ads::AdNetwork>();
    if (!n) sky::log::debug("AdsController: no advertising network");
    return n;
}

void AdsController::initialize(bool consent) {
    // Stored before the network is looked up, so the answer is kept even when there is no network
    // to start.
    consentStatus = consent;
    auto* n = network();
    if (!n) return;
    n->setAppPauseOnBackground(true);
    sky::ads::RequestConfiguration config;
    config.childDirected = sky::ads::ChildDirected::Unspecified;
    // The flag turns true when the network reports back, not when this method returns, so
    // initialized() stays false in between. Being static, it also lets only the first report
    // attach the handlers; a second initialize call cannot request the startup adverts twice.
    n->initialize(onMain<>([](AdsController& c) {
        if (!isInitialized) {
            c.attachStartupHandlers();
            isInitialized = true;
        }
    }));
    n->setRequestConfiguration(config);
}

void AdsController::attachStartupHandlers() {
    loadAppOpenAd();
    showBannerAt(sky::ads::AdSize::smartBanner(), sky::ads::AdPosition::Top);
    loadInterstitial();
    // loadInterstitial leaves the pointer empty when there is no network, hence the test.
    if (interstitialAd) {
        // interstitialAd is replaced by every later load, but the token belongs to this advert's
        // signal. The extra pointer keeps the two together until onApplicationQuit disconnects
        // them.
        startupInterstitial_ = interstitialAd;
        interstitialClosed_ = interstitialAd->onAdClosed.connect(onMain<>([](AdsController& c) {
            log("HandleRewardBasedVideoClosed event received");
            c.loadInterstitial();
        }));
    }
    loadRewardedVideo();
    if (rewardedAd) {
        startupRewarded_ = rewardedAd;
        rewardedOpening_ = rewardedAd->onAdOpening.connect(onMain<>([](AdsController&) {
            sky::log::info("HandleRewardedAdOpening event received");
        }));
        // A failed load is only logged; nothing here retries. The next request comes from a closed
        // video or from showRewardedAd finding none ready.
        rewardedFailed_ = rewardedAd->onAdFailedToLoad.connect(
            onMain<AdError>([](AdsController&, const AdError& e) {
                log("HandleRewardedAdFailedToLoad event received with message: " + e.message);
            }));
    }
}

// --- banner ----------------------------------------------------------------------------------

void AdsController::showBanner() {
    showBannerAt(sky::ads::AdSize::smartBanner(), sky::ads::AdPosition::Top);
}

void AdsController::showBannerAt(sky::ads::AdSize size, sky::ads::AdPosition position) {
    // The old view is taken down before a new one replaces the pointer, as nothing could reach it
    // afterwards to remove it.
    if (bannerView) bannerView->destroy();
    auto* n = network();
    if (!n) return;
    bannerView = n->createBanner(bannerUnitId, size, position);
    bannerView->load(sky::ads::AdRequest{});
}

void AdsController::destroyBanner() {
    if (bannerView) bannerView->destroy();
}

// --- interstitial ------------------------------------------------------------------------------

void AdsController::loadInterstitial() {
    if (interstitialAd) interstitialAd->destroy();
    auto* n = network();
    if (!n) return;
    interstitialAd = n->createInterstitial(interstitialUnitId);
    interstitialAd->load(sky::ads::AdRequest{});
}

void AdsController::destroyInterstitial() {
    if (interstitialAd) interstitialAd->destroy();
}

void AdsController::showInterstitial() {
    if (interstitialAd && interstitialAd->isLoaded()) {
        // The cool-down holds back app-open requests around this advert. A non-zero id means one
        // is already tracked, and a second would overlap it and reopen the gate at the wrong time.
        if (appOpenCooldown == 0) appOpenCooldown = startSequence(waitForAppOpenAd());
        interstitialAd->show();
    } else {
        sky::log::info("Interstitial ad is not ready yet");
    }
    loadInterstitial();
}

// --- rewarded video ------------------------------------------------------------------------------

void AdsController::loadRewardedVideo() {
    sky::log::info("Requesting Rewarded Ad.");
    auto* n = network();
    if (!n) return;
    rewardedAd = n->createRewarded(rewardedUnitId);  // the previous one is dropped, not destroyed
    // Each video gets its own receiver cell. Its reward handler holds that cell, while
    // rewardReceiver_ moves on to the newest video's cell. If video A is shown for X and B is then
    // loaded, a late reward from A still reads A's cell and finds X.
    auto receiver = std::make_shared<sky::Ref<sky::Component>>();
    rewardReceiver_ = receiver;
    rewardedAd->onAdLoaded.connect(onMain<>([](AdsController&) {
        log("HandleRewardBasedVideoLoaded event received");
    }));
    rewardedAd->onUserEarnedReward.connect(
        onMain<sky::ads::Reward>([receiver](AdsController& c, const sky::ads::Reward&) {
            c.rewardEarned(receiver);
        }));
    // Attached to every video, unlike the handlers from attachStartupHandlers, so the chain of
    // loading the next video after each close does not break.
    rewardedAd->onAdClosed.connect(onMain<>([](AdsController& c) {
        log("HandleRewardBasedVideoClosed event received");
        c.loadRewardedVideo();
    }));
    // The load comes after the handlers are connected, so that a quick report finds them in place.
    rewardedAd->load(sky::ads::AdRequest{});
}

bool AdsController::showRewardedAd(sky::Component* callingScript) {
    if (!rewardedAd || !rewardedAd->isLoaded()) {
        log("Cant Show Rewarded Video, Ad not Loaded Yet.");
        // The caller gets false and has to ask again later; the video requested here is not shown
        // by itself when it arrives.
        loadRewardedVideo();
        return false;
    }
    if (callingScript) {
        // The cast goes sideways from the component to the listener interface, so it succeeds only
        // when the object's actual class implements both.
        if (dynamic_cast<RewardedVideoListener*>(callingScript)) {
            nextRewardReceiver = callingScript;
        } else {
            nextRewardReceiver.reset();
        }
    }
    // This video pays whoever is the receiver now, even if another request changes the
    // receiver before its reward arrives.
    if (rewardReceiver_) *rewardReceiver_ = nextRewardReceiver;
    if (appOpenCooldown == 0) appOpenCooldown = startSequence(waitForAppOpenAd());
    rewardedAd->show();
    return true;
}

void AdsController::rewardEarned(const std::shared_ptr<sky::Ref<sky::Component>>& receiver) {
    log("Rewarded Video Complete User Shall be rewarded");
    // The component is looked up when the reward arrives, not when the video was shown. If it has
    // gone by then, the lookup gives null, the cast of null gives null too, and the reward ends in
    // the log line below.
    sky::Component* target = receiver ? receiver->get() : nullptr;
    if (auto* listener = dynamic_cast<RewardedVideoListener*>(target)) {
        listener->rewardedVideoComplete();
    } else {
        log("Call Back Object is Null, Cant Reward Users. Needs a Fix in Code.");
    }
}

// --- quit and resume -----------------------------------------------------------------------------

void AdsController::onApplicationQuit() {
    bool ok = true;
    // The tokens are used on the startup adverts, not on the current ones, which may be later
    // objects with other signals. &= does not short-circuit, so every disconnect is tried even
    // after one has failed.
    if (startupInterstitial_) ok &= startupInterstitial_->onAdClosed.disconnect(interstitialClosed_);
    if (startupRewarded_) {
        ok &= startupRewarded_->onAdOpening.disconnect(rewardedOpening_);
        ok &= startupRewarded_->onAdFailedToLoad.disconnect(rewardedFailed_);
    }
    if (!ok || !startupInterstitial_ || !startupRewarded_) {
        sky::log::info("AdsController: some advert handlers were not attached at quit");
    }
    // With both pointers empty, a second call disconnects nothing and just writes the log line.
    startupInterstitial_.reset();
    startupRewarded_.reset();
}

void AdsController::onApplicationPause(bool paused) {
    // Coming back only writes the two app-open flags to the log; no advert is requested or shown
    // from here.
    if (!paused && isInitialized) {
        sky::log::info(std::string("CANSHOW: ") + (canShowAppOpen ? "True" : "False") +
                       "\tISSHOWING: " + (isShowingAppOpenAd ? "True" : "False"));
    }
}

// The strings are registered separately from the C++ names, so renaming a member leaves its
// registered name as it was.
SKY_REGISTER_COMPONENT(AdsController, [](sky::data::TypeBuilder<AdsController>& t) {
    t.field("appId", &AdsController::appId);
    t.field("bannerUnitId", &AdsController::bannerUnitId);
    t.field("interstitialUnitId", &AdsController::interstitialUnitId);
    t.field("rewardedUnitId", &AdsController::rewardedUnitId);
    t.field("appOpenUnitId", &AdsController::appOpenUnitId);
    t.field("loadingScreen", &AdsController::loadingScreen);
    t.op("initialize", &AdsController::initialize);
    t.op("showBanner", &AdsController::showBanner);
    t.op("destroyBanner", &AdsController::destroyBanner);
    t.op("showInterstitial", &AdsController::showInterstitial);
    t.op("loadInterstitial", &AdsController::loadInterstitial);
    t.op("destroyInterstitial", &AdsController::destroyInterstitial);
    t.op("loadRewardedVideo", &AdsController::loadRewardedVideo);
    t.op("onApplicationQuit", &AdsController::onApplicationQuit);
});
