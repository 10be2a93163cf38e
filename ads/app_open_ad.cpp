// The app-open advert of the ads controller: requested once the network is ready, shown as
// soon as it has loaded, followed by a cool-down in which no other may be requested.
#include "ads/ads_controller.h"

using sky::ads::AdError;

// Requests one app-open advert, which showAppOpenAd presents as soon as it arrives. canShowAppOpen
// is cleared before the request goes out, so a second call during loading returns at once; only
// the end of waitForAppOpenAd sets it again.
void AdsController::loadAppOpenAd() {
    if (!canShowAppOpen || isShowingAppOpenAd) return;
    canShowAppOpen = false;
    sky::log::error("AppOpen");
    // The loading screen stays up while the request is under way; the failure branch below or
    // showAppOpenAd takes it down.
    if (loadingScreen) loadingScreen->setActive(true);
    auto* n = network();
    if (!n) return;
    sky::ads::AdRequest request;
    request.addKeyword("skyport-sample");  // any fixed keyword serves
    auto handler = onMain<std::shared_ptr<sky::ads::AppOpenAd>, std::string, bool>(
        [](AdsController& c, const std::shared_ptr<sky::ads::AppOpenAd>& ad,
           const std::string& error, bool failed) {
            if (failed) {
                sky::log::info("AppOpenAd load failed, error: " + error);
                if (c.loadingScreen) c.loadingScreen->setActive(false);
                return;
            }
            sky::log::info("AppOpenAd loaded. Please background the app and return.");
            c.appOpenAd = ad;
            c.showAppOpenAd();
        });
    n->loadAppOpen(appOpenUnitId, sky::ads::Orientation::LandscapeLeft, request,
                   [handler](std::shared_ptr<sky::ads::AppOpenAd> ad, const AdError* error) {
                       // The message is copied into a string here, on the thread that delivers the
                       // result, because the handler's body runs later from the queue and must not
                       // depend on the error pointer still being valid.
                       handler(std::move(ad), error ? error->message : std::string{},
                               error != nullptr);
                   });
}

void AdsController::showAppOpenAd() {
    // Without a loaded advert, or with one already on screen, this only hides the loading screen.
    // The handlers are connected before show so that its first reports are not missed.
    if (!isShowingAppOpenAd && appOpenAd) {
        appOpenAd->onDismissed.connect(onMain<>([](AdsController& c) {
            sky::log::info("AppOpenAd dismissed.");
            c.onAppOpenClosed();
        }));
        appOpenAd->onFailedToPresent.connect(onMain<AdError>([](AdsController& c, const AdError& e) {
            sky::log::info("AppOpenAd present failed, error: " + e.message);
            // An advert that could not be presented is finished in the same way as a dismissed
            // one, so the object is released and the cool-down starts in both cases.
            c.onAppOpenClosed();
        }));
        appOpenAd->onPresented.connect(onMain<>([](AdsController& c) {
            // Set when the network reports the advert as presented, not when show is called. Until
            // onAppOpenClosed clears it, loadAppOpenAd refuses new requests.
            c.isShowingAppOpenAd = true;
            c.startSequence(c.waitForAppOpenAd());
            sky::log::info("AppOpenAd presented.");
        }));
        appOpenAd->onImpression.connect(onMain<>([](AdsController&) {
            sky::log::info("AppOpenAd recorded an impression.");
        }));
        appOpenAd->onPaid.connect(onMain<sky::ads::AdValue>([](AdsController&,
                                                               const sky::ads::AdValue& v) {
            sky::log::info(std::string("AppOpenAd received a paid event.") + " (currency: " +
                           v.currencyCode + ", value: " + std::to_string(v.valueMicros));
        }));
        appOpenAd->show();
    }
    if (loadingScreen) loadingScreen->setActive(false);
}

void AdsController::onAppOpenClosed() {
    isShowingAppOpenAd = false;
    if (appOpenAd) appOpenAd->destroy();
    // Once the pointer is empty, showAppOpenAd has nothing to present until another load succeeds.
    appOpenAd.reset();
    if (appOpenCooldown == 0) appOpenCooldown = startSequence(waitForAppOpenAd());
}

// Closes the gate that loadAppOpenAd checks and reopens it after five seconds. A request two
// seconds into the wait returns early; one at six seconds goes through if nothing else has closed
// the gate. Setting the id to 0 at the end lets the next caller start a new tracked wait.
sky::Sequence AdsController::waitForAppOpenAd() {
    canShowAppOpen = false;
    co_await sky::waitSeconds(5);
    canShowAppOpen = true;
    appOpenCooldown = 0;
}
