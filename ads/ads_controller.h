// The one advertising controller: initialises the network once consent has been answered,
// keeps one interstitial and one rewarded video loaded, shows them on request, hands a
// finished video's reward to the component that asked for it, and shows the app-open advert
// once the network is ready. The network reports from its worker thread; every effect of a
// report runs on the main thread, through the network's main-thread queue.
// Persistent: the first instance wins, a later copy destroys its own object.
#pragma once

#include <memory>
#include <string>

#include "app/engine/engine.h"
#include "app/packages/ads/ads.h"

class AdsController : public sky::Component {
    SKY_COMPONENT(AdsController)
public:
    std::string appId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string appOpenUnitId;
    std::shared_ptr<sky::ads::AppOpenAd> appOpenAd;
    std::shared_ptr<sky::ads::BannerView> bannerView;
    std::shared_ptr<sky::ads::FullScreenAd> interstitialAd;
    std::shared_ptr<sky::ads::FullScreenAd> rewardedAd;
    bool isShowingAppOpenAd = false;
    /// Receiver of the next reward: a component that implements RewardedVideoListener.
    sky::Ref<sky::Component> nextRewardReceiver;
    bool consentStatus = false;
    sky::Ref<sky::SceneObject> loadingScreen;
    /// The tracked cool-down sequence; 0 when idle.
    sky::SequenceId appOpenCooldown = 0;
    bool canShowAppOpen = true;
    static inline bool isInitialized = false;
    static inline sky::Ref<AdsController> instance;

    static bool initialized() { return isInitialized; }
    void initialize(bool consent);
    void showBanner();
    void showBannerAt(sky::ads::AdSize size, sky::ads::AdPosition position);
    void destroyBanner();
    void showInterstitial();
    void loadInterstitial();
    void destroyInterstitial();
    /// True when a video is being shown. A callingScript that is not a listener clears the
    /// receiver; none keeps the previous one.
    bool showRewardedAd(sky::Component* callingScript);
    void loadRewardedVideo();
    void loadAppOpenAd();
    void showAppOpenAd();
    void attachStartupHandlers();
    /// Removes the handlers attachStartupHandlers attached (failures are logged, not raised).
    void onApplicationQuit();
    /// The application went to or came back from the background.
    void onApplicationPause(bool paused);
    /// Writes "PromoRelay::" + msg to the developer log.
    static void log(const std::string& msg);

    void onCreated() override;
    bool wantsUpdate() const override { return false; }

private:
    sky::ads::AdNetwork* network() const;
    /// A handler for the worker thread that runs fn on the main thread, if this still exists.
    template <class... Args, class Fn>
    std::function<void(Args...)> onMain(Fn fn);
    sky::Sequence waitForAppOpenAd();
    void onAppOpenClosed();
    void rewardEarned(const std::shared_ptr<sky::Ref<sky::Component>>& receiver);

    // Tokens of the handlers attachStartupHandlers attaches, for onApplicationQuit.
    std::shared_ptr<sky::ads::FullScreenAd> startupInterstitial_, startupRewarded_;
    sky::ads::Signal<>::Token interstitialClosed_ = 0, rewardedOpening_ = 0, rewardedFailed_ = 0;
    // The receiver each rewarded video pays, fixed when that video is shown.
    std::shared_ptr<sky::Ref<sky::Component>> rewardReceiver_;
};

template <class... Args, class Fn>
std::function<void(Args...)> AdsController::onMain(Fn fn) {
    auto* n = world().service<sky::ads::AdNetwork>();
    if (!n) return [](Args...) {};
    sky::ads::MainThreadQueue* queue = &n->mainThread();
    sky::Ref<AdsController> self(this);
    // Runs on the network's worker: it only copies values and queues them. Looking `self` up
    // happens on the main thread, after the hand-over.
    return [queue, self, fn](Args... args) {
        queue->post([self, fn, args...] {
            if (auto* c = self.get()) fn(*c, args...);
        });
    };
}
