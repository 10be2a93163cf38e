/*
 * Keeps one registered medium-rectangle banner and places it by a layout computed from the
 * screen's pixels and density. showBigBanner and showForLoading differ in side and vertical
 * offset; both pass through layout to showAt, which replaces the previous view, connects its
 * handlers and loads the request. The consent field has to be set before showing, since showAt
 * reads it while building the request.
 */
#include "ads/big_banner_ad.h"

#include "app/scenedata/registry.h"

BigBannerAd* BigBannerAd::current() { return registered.get(); }

BigBannerAd* BigBannerAd::current(sky::World& world) {
    if (!registered) {
        if (auto* found = world.findComponent<BigBannerAd>(true)) {
            // Registering the found instance here means that its onCreated, if it runs later, sees
            // itself as the registered one and does not destroy its object.
            registered = found;
            found->object().root().keepOnSceneLoad();
        }
    }
    return registered.get();
}

void BigBannerAd::onCreated() {
    sky::log::info(object().name());
    if (!registered) {
        registered = this;
        object().keepOnSceneLoad();
    } else if (registered.get() != this) {
        world().destroy(object());
    }
}

// Pixels become dp by dividing by dpi / 160. For 1920 x 1080 at 320 dpi the scale is 2, so the
// screen is 960 x 540 dp and side is 540 / 2.2, cut to 245. With an offset of 15, posY is 270 -
// 122 + 15 = 163.
BigBannerLayout BigBannerAd::layout(int widthPx, int heightPx, float dpi,
                                    BigBannerPosition position, int yOffset) {
    float scale = (dpi > 0 ? dpi : 160.0f) / 160.0f;
    BigBannerLayout l;
    l.height = static_cast<int>(static_cast<float>(heightPx) / scale);
    l.width = static_cast<int>(static_cast<float>(widthPx) / scale);
    l.side = static_cast<int>(static_cast<float>(l.height) / 2.2f);
    l.posY = l.height / 2 - l.side / 2 + yOffset;
    // The margin is a twentieth of the width, and the right side also leaves a third of the width
    // for the banner. At 960 dp, Left gives 48 and Right gives 960 - 48 - 320 = 592.
    l.posX = position == BigBannerPosition::Left ? l.width / 20
                                                 : l.width - l.width / 20 - l.width / 3;
    return l;
}

void BigBannerAd::showBigBanner(BigBannerPosition bigBannerPosition) {
    auto* n = world().service<sky::ads::AdNetwork>();
    if (!n) return sky::log::debug("BigBannerAd: no advertising network");
    auto screen = n->screen();
    auto l = layout(screen.widthPx, screen.heightPx, screen.dpi, bigBannerPosition);
    showAt(l.side, l.side, l.posX, l.posY);
}

void BigBannerAd::showForLoading() {
    auto* n = world().service<sky::ads::AdNetwork>();
    if (!n) return sky::log::debug("BigBannerAd: no advertising network");
    auto screen = n->screen();
    // The larger offset moves the banner 35 dp further down than the dialogs' default of 15.
    auto l = layout(screen.widthPx, screen.heightPx, screen.dpi, BigBannerPosition::Left, 50);
    showAt(l.side, l.side, l.posX, l.posY);
}

void BigBannerAd::showAt(int, int, int posX, int posY) {
    if (bannerView) {
        // Both tokens belong to the old view's signals, so they must be used before the new
        // connections overwrite them.
        bannerView->onAdLoaded.disconnect(loadedToken_);
        bannerView->onAdFailedToLoad.disconnect(failedToken_);
        bannerView->destroy();
    }
    auto* n = world().service<sky::ads::AdNetwork>();
    if (!n) return sky::log::debug("BigBannerAd: no advertising network");
    bannerView = n->createBanner(unitId, sky::ads::AdSize::mediumRectangle(), posX, posY);
    // The loaded notification only writes a line, which the log allows from any thread.
    loadedToken_ = bannerView->onAdLoaded.connect(
        [] { sky::log::info("HandleBigBannerAdLoaded event received"); });
    failedToken_ = bannerView->onAdFailedToLoad.connect([](const sky::ads::AdError&) {});
    sky::ads::AdRequest request;
    // The npa extra asks for non-personalised adverts. It is decided per request, so changing
    // consent affects the next showAt, not a banner already loaded.
    if (!consent) request.addExtra("npa", "1");
    // Copied after the extras are added, so it matches what is actually loaded.
    lastRequest = request;
    bannerView->load(request);
}

void BigBannerAd::hideBigBanner() {
    if (bannerView) {
        bannerView->hide();
        bannerView->destroy();
    }
}

SKY_REGISTER_COMPONENT(BigBannerAd, [](sky::data::TypeBuilder<BigBannerAd>& t) {
    t.field("consent", &BigBannerAd::consent);
    t.field("unitId", &BigBannerAd::unitId);
    t.op("hideBigBanner", &BigBannerAd::hideBigBanner);
    t.op("showForLoading", &BigBannerAd::showForLoading);
});
