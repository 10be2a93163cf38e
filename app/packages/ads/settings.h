// Scene data for the advertising stand-in: a scene (normally the splash scene) may carry one
// AdNetworkSettings component to set the fill rate, delays and injected failures.
#pragma once

#include <string>
#include <vector>

#include "app/engine/engine.h"

namespace sky::ads {

class AdNetworkSettings : public Component {
    SKY_COMPONENT(AdNetworkSettings)
public:
    float fillRate = 1.0f;
    float loadDelay = 0.6f;            ///< seconds from a load to its outcome
    float rewardedSeconds = 5.0f;      ///< rewarded-video countdown
    float interstitialSeconds = 3.0f;  ///< interstitial countdown before its close button
    float autoCloseSeconds = 0.0f;     ///< >0: full-screen adverts close by themselves
    std::vector<std::string> failFormats;  ///< "banner", "interstitial", "rewarded", ...

    /// Applies the values to the world's advertising network.
    void onCreated() override;
    bool wantsUpdate() const override { return false; }
};

/// Registers this library's component types with the scene-data registry.
void registerAdNetworkComponents(data::Registry& registry);

}  // namespace sky::ads
