// The medium-rectangle advert beside the pause and result dialogs, at the left or right of
// the screen and centred vertically. Persistent: the first instance wins.
#pragma once

#include <memory>
#include <string>

#include "app/engine/engine.h"
#include "app/packages/ads/ads.h"

enum class BigBannerPosition { Left = 0, Right = 1 };

/// Where the big banner goes, in density-independent pixels.
struct BigBannerLayout {
    int width = 0, height = 0;  ///< the screen in dp
    int side = 0;               ///< the square box the banner sits in
    int posX = 0, posY = 0;
    bool operator==(const BigBannerLayout&) const = default;
};

class BigBannerAd : public sky::Component {
    SKY_COMPONENT(BigBannerAd)
public:
    static inline sky::Ref<BigBannerAd> registered;
    std::shared_ptr<sky::ads::BannerView> bannerView;
    sky::ads::AdRequest lastRequest;
    bool consent = true;
    std::string unitId;

    /// The registered instance, or none.
    static BigBannerAd* current();
    /// The registered instance; when none, the first one in the world is registered and
    /// kept across scene loads. Can still be none.
    static BigBannerAd* current(sky::World& world);

    void showBigBanner(BigBannerPosition bigBannerPosition);
    void hideBigBanner();
    void showAt(int width, int height, int posX, int posY);
    void showForLoading();

    /// The layout for a screen in pixels at a dpi. A dpi of 0 or less counts as 160 (one
    /// pixel per dp), the baseline density. yOffset is 15 for the dialogs, 50 for loading.
    static BigBannerLayout layout(int widthPx, int heightPx, float dpi, BigBannerPosition position,
                                  int yOffset = 15);

    void onCreated() override;
    bool wantsUpdate() const override { return false; }

private:
    sky::ads::Signal<>::Token loadedToken_ = 0;
    sky::ads::Signal<sky::ads::AdError>::Token failedToken_ = 0;
};
