// A test screen with one button per advert format.
#pragma once

#include "app/engine/engine.h"

class AdvertTestScreen : public sky::Component {
    SKY_COMPONENT(AdvertTestScreen)
public:
    void showInterstitial();
    void showRewarded();
    void showBanner();
    void showLargeBanner();
    /// Not a reward listener: a video requested here pays nobody. This only writes a line.
    void rewardedVideoComplete();
    bool wantsUpdate() const override { return false; }
};
