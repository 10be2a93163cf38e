#include "ads/big_banner_ad.h"

#include "app/scenedata/registry.h"

BigBannerAd* BigBannerAd::Instance() { return _instance.get(); }

BigBannerAd* BigBannerAd::Instance(sky::World& world) {
    if (!_instance) {
        if (auto* found = world.findComponent<BigBannerAd>(true)) {
            _instance = found;
            found->object().root().keepOnSceneLoad();
        }
    }
    return _instance.get();
}

void BigBannerAd::onCreated() {
    sky::log::info(object().name());
    if (!_instance) {
        _instance = this;
        object().keepOnSceneLoad();
    } else if (_instance.get() != this) {
        world().destroy(object());
    }
}

BigBannerLayout BigBannerAd::layout(int widthPx, int heightPx, float dpi,
                                    BigBannerPosition position, int yOffset) {
    float scale = (dpi > 0 ? dpi : 160.0f) / 160.0f;
    BigBannerLayout l;
    l.height = static_cast<int>(static_cast<float>(heightPx) / scale);
    l.width = static_cast<int>(static_cast<float>(widthPx) / scale);
    l.side = static_cast<int>(static_cast<float>(l.height) / 2.2f);
    l.posY = l.height / 2 - l.side / 2 + yOffset;
    l.posX = position == BigBannerPosition::Left ? l.width / 20
                                                 : l.width - l.width / 20 - l.width / 3;
    return l;
}

void BigBannerAd::showBigBanner(BigBannerPosition bigBannerPosition) {
    auto* n = world().service<sky::ads::AdNetwork>();
    if (!n) return sky::log::debug("BigBannerAd: no advertising network");
    auto screen = n->screen();
    auto l = layout(screen.widthPx, screen.heightPx, screen.dpi, bigBannerPosition);
    ShowLargeBanner(l.side, l.side, l.posX, l.posY);
}

void BigBannerAd::showBigBannerForLOading() {
    auto* n = world().service<sky::ads::AdNetwork>();
    if (!n) return sky::log::debug("BigBannerAd: no advertising network");
    auto screen = n->screen();
    auto l = layout(screen.widthPx, screen.heightPx, screen.dpi, BigBannerPosition::Left, 50);
    ShowLargeBanner(l.side, l.side, l.posX, l.posY);
}

void BigBannerAd::ShowLargeBanner(int, int, int posX, int posY) {
    if (bannerView) {
        bannerView->onAdLoaded.disconnect(loadedToken_);
        bannerView->onAdFailedToLoad.disconnect(failedToken_);
        bannerView->destroy();
    }
    auto* n = world().service<sky::ads::AdNetwork>();
    if (!n) return sky::log::debug("BigBannerAd: no advertising network");
    bannerView = n->createBanner(BigBannerId, sky::ads::AdSize::mediumRectangle(), posX, posY);
    // The loaded notification only writes a line, which the log allows from any thread.
    loadedToken_ = bannerView->onAdLoaded.connect(
        [] { sky::log::info("HandleBigBannerAdLoaded event received"); });
    failedToken_ = bannerView->onAdFailedToLoad.connect([](const sky::ads::AdError&) {});
    sky::ads::AdRequest request;
    if (!m_consent) request.addExtra("npa", "1");
    bigBannerView_request = request;
    bannerView->load(request);
}

void BigBannerAd::hideBigBanner() {
    if (bannerView) {
        bannerView->hide();
        bannerView->destroy();
    }
}

SKY_REGISTER_COMPONENT(BigBannerAd, [](sky::data::TypeBuilder<BigBannerAd>& t) {
    t.field("m_consent", &BigBannerAd::m_consent);
    t.field("BigBannerId", &BigBannerAd::BigBannerId);
    t.op("hideBigBanner", &BigBannerAd::hideBigBanner);
    t.op("showBigBannerForLOading", &BigBannerAd::showBigBannerForLOading);
});
