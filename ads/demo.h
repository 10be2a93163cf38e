// A test screen with one button per advert format.
#pragma once

#include "app/engine/engine.h"

class Demo : public sky::Component {
    SKY_COMPONENT(Demo)
public:
    void showInter();
    void showRewarded();
    void showBanner();
    void showLargeBanner();
    /// Not a reward listener: a video requested here pays nobody. This only writes a line.
    void RewardedVideoComplete();
    bool wantsUpdate() const override { return false; }
};
