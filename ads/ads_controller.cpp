#include "ads/ads_controller.h"

#include "core/rewarded_video_listener.h"
#include "app/scenedata/registry.h"

using sky::ads::AdError;

void AdsController::log(const std::string& msg) { sky::log::info("PromoRelay::" + msg); }

void AdsController::onCreated() {
    if (!AdUtility) {
        AdUtility = this;
        object().keepOnSceneLoad();
    } else if (AdUtility.get() != this) {
        world().destroy(object());
    }
}

sky::ads::AdNetwork* AdsController::network() const {
    auto* n = world().service<sky::ads::AdNetwork>();
    if (!n) sky::log::debug("AdsController: no advertising network");
    return n;
}

void AdsController::Initialize(bool consent) {
    consentStatus = consent;
    auto* n = network();
    if (!n) return;
    n->setAppPauseOnBackground(true);
    sky::ads::RequestConfiguration config;
    config.childDirected = sky::ads::ChildDirected::Unspecified;
    n->initialize(onMain<>([](AdsController& c) {
        if (!isInitialized) {
            c.ShowAdvertisements();
            isInitialized = true;
        }
    }));
    n->setRequestConfiguration(config);
}

void AdsController::ShowAdvertisements() {
    RequestAndLoadAppOpenAd();
    ShowBanner(sky::ads::AdSize::smartBanner(), sky::ads::AdPosition::Top);
    RequestAndLoadInterstitialAd();
    if (interstitialAd) {
        startupInterstitial_ = interstitialAd;
        interstitialClosed_ = interstitialAd->onAdClosed.connect(onMain<>([](AdsController& c) {
            log("HandleRewardBasedVideoClosed event received");
            c.RequestAndLoadInterstitialAd();
        }));
    }
    RequestAndLoadRewardedAd();
    if (rewardedAd) {
        startupRewarded_ = rewardedAd;
        rewardedOpening_ = rewardedAd->onAdOpening.connect(onMain<>([](AdsController&) {
            sky::log::info("HandleRewardedAdOpening event received");
        }));
        rewardedFailed_ = rewardedAd->onAdFailedToLoad.connect(
            onMain<AdError>([](AdsController&, const AdError& e) {
                log("HandleRewardedAdFailedToLoad event received with message: " + e.message);
            }));
    }
}

// --- banner ----------------------------------------------------------------------------------

void AdsController::showBannerad() {
    ShowBanner(sky::ads::AdSize::smartBanner(), sky::ads::AdPosition::Top);
}

void AdsController::ShowBanner(sky::ads::AdSize size, sky::ads::AdPosition position) {
    if (bannerView) bannerView->destroy();
    auto* n = network();
    if (!n) return;
    bannerView = n->createBanner(BannerID, size, position);
    bannerView->load(sky::ads::AdRequest{});
}

void AdsController::DestroyBannerAd() {
    if (bannerView) bannerView->destroy();
}

// --- interstitial ------------------------------------------------------------------------------

void AdsController::RequestAndLoadInterstitialAd() {
    if (interstitialAd) interstitialAd->destroy();
    auto* n = network();
    if (!n) return;
    interstitialAd = n->createInterstitial(InterstitialID);
    interstitialAd->load(sky::ads::AdRequest{});
}

void AdsController::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->destroy();
}

void AdsController::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->isLoaded()) {
        if (appOpenAdRoutine == 0) appOpenAdRoutine = startSequence(WaitForOpenAd());
        interstitialAd->show();
    } else {
        sky::log::info("Interstitial ad is not ready yet");
    }
    RequestAndLoadInterstitialAd();
}

// --- rewarded video ------------------------------------------------------------------------------

void AdsController::RequestAndLoadRewardedAd() {
    sky::log::info("Requesting Rewarded Ad.");
    auto* n = network();
    if (!n) return;
    rewardedAd = n->createRewarded(RewardedID);  // the previous one is dropped, not destroyed
    auto receiver = std::make_shared<sky::Ref<sky::Component>>();
    rewardReceiver_ = receiver;
    rewardedAd->onAdLoaded.connect(onMain<>([](AdsController&) {
        log("HandleRewardBasedVideoLoaded event received");
    }));
    rewardedAd->onUserEarnedReward.connect(
        onMain<sky::ads::Reward>([receiver](AdsController& c, const sky::ads::Reward&) {
            c.rewardEarned(receiver);
        }));
    rewardedAd->onAdClosed.connect(onMain<>([](AdsController& c) {
        log("HandleRewardBasedVideoClosed event received");
        c.RequestAndLoadRewardedAd();
    }));
    rewardedAd->load(sky::ads::AdRequest{});
}

bool AdsController::ShowRewardedAd(sky::Component* callingScript) {
    if (!rewardedAd || !rewardedAd->isLoaded()) {
        log("Cant Show Rewarded Video, Ad not Loaded Yet.");
        RequestAndLoadRewardedAd();
        return false;
    }
    if (callingScript) {
        if (dynamic_cast<RewardedVideoListenrer*>(callingScript)) {
            RewardedcallbackObj = callingScript;
        } else {
            RewardedcallbackObj.reset();
        }
    }
    // This video pays whoever is the receiver now, even if another request changes the
    // receiver before its reward arrives.
    if (rewardReceiver_) *rewardReceiver_ = RewardedcallbackObj;
    if (appOpenAdRoutine == 0) appOpenAdRoutine = startSequence(WaitForOpenAd());
    rewardedAd->show();
    return true;
}

void AdsController::rewardEarned(const std::shared_ptr<sky::Ref<sky::Component>>& receiver) {
    log("Rewarded Video Complete User Shall be rewarded");
    sky::Component* target = receiver ? receiver->get() : nullptr;
    if (auto* listener = dynamic_cast<RewardedVideoListenrer*>(target)) {
        listener->RewardedVideoComplete();
    } else {
        log("Call Back Object is Null, Cant Reward Users. Needs a Fix in Code.");
    }
}

// --- quit and resume -----------------------------------------------------------------------------

void AdsController::onApplicationQuit() {
    bool ok = true;
    if (startupInterstitial_) ok &= startupInterstitial_->onAdClosed.disconnect(interstitialClosed_);
    if (startupRewarded_) {
        ok &= startupRewarded_->onAdOpening.disconnect(rewardedOpening_);
        ok &= startupRewarded_->onAdFailedToLoad.disconnect(rewardedFailed_);
    }
    if (!ok || !startupInterstitial_ || !startupRewarded_) {
        sky::log::info("AdsController: some advert handlers were not attached at quit");
    }
    startupInterstitial_.reset();
    startupRewarded_.reset();
}

void AdsController::OnApplicationPause(bool paused) {
    if (!paused && isInitialized) {
        sky::log::info(std::string("CANSHOW: ") + (canShowAppOpen ? "True" : "False") +
                       "\tISSHOWING: " + (isShowingAppOpenAd ? "True" : "False"));
    }
}

SKY_REGISTER_COMPONENT(AdsController, [](sky::data::TypeBuilder<AdsController>& t) {
    t.field("AppId", &AdsController::AppId);
    t.field("BannerID", &AdsController::BannerID);
    t.field("InterstitialID", &AdsController::InterstitialID);
    t.field("RewardedID", &AdsController::RewardedID);
    t.field("AppOpenId", &AdsController::AppOpenId);
    t.field("MyLoading", &AdsController::MyLoading);
    t.op("Initialize", &AdsController::Initialize);
    t.op("showBannerad", &AdsController::showBannerad);
    t.op("DestroyBannerAd", &AdsController::DestroyBannerAd);
    t.op("ShowInterstitialAd", &AdsController::ShowInterstitialAd);
    t.op("RequestAndLoadInterstitialAd", &AdsController::RequestAndLoadInterstitialAd);
    t.op("DestroyInterstitialAd", &AdsController::DestroyInterstitialAd);
    t.op("RequestAndLoadRewardedAd", &AdsController::RequestAndLoadRewardedAd);
    t.op("onApplicationQuit", &AdsController::onApplicationQuit);
});
